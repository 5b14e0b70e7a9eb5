-- Closing the binding from the text leaves the host nothing to close.
require('iuplua')
iup.Close()
assert(iup == nil)
assert(package.loaded.iuplua ~= nil)
