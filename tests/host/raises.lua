require('iuplua')
io.stdout:write("before the error\n")
error("raised before the main loop")
