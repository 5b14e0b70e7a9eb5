require('iuplua')
local x = = 1
