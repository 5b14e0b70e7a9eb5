-- Every way the interpreter reads a number from a text takes the same forms:
-- white space around, an optional sign, decimal digits with an optional fraction
-- and exponent, or "0x" and hexadecimal digits. The C library's further forms
-- (infinities, NaN, hexadecimal fractions) stay texts.
local t = require("testlib")

local function arithmetic(text)
	local ok, sum = pcall(function() return text + 0 end)
	return ok and sum or nil
end

local function count(text)
	local ok, repeated = pcall(string.rep, "x", text)
	return ok and #repeated or nil
end

-- A numeral in code goes through the lexer, which refuses what it cannot read.
local function numeral(text)
	local chunk = loadstring("return " .. text)
	return chunk and chunk() or nil
end

t.cases({
	{name = "12", value = 12},
	{name = " 11", value = 11},
	{name = "0x0A", value = 10},
	{name = "0X1f", value = 31},
	{name = "1e1", value = 10},
	{name = "9.5", value = 9.5},
	{name = "5.", value = 5},
	{name = ".5", value = 0.5},
	{name = "1E+2", value = 100},
	{name = "25e-1", value = 2.5},
	{name = "-0x10", value = -16},
	{name = "+7", value = 7},
	{name = "\t3 \n", value = 3},
	{name = "0x10000000000000001", value = 2 ^ 64},
	{name = "inf"},
	{name = "nan"},
	{name = "Infinity"},
	{name = "-INF"},
	{name = "nan(1)"},
	{name = "0x1p3"},
	{name = "0x.8"},
	{name = "0x1.8"},
	{name = "0x"},
	{name = "1e"},
	{name = "."},
	{name = "- 1"},
	{name = "12 ;big"},
}, function(case)
	t.eq(tonumber(case.name), case.value, "tonumber")
	t.eq(arithmetic(case.name), case.value, "arithmetic")
	if case.value == nil or case.value == math.floor(case.value) and case.value >= 0 and case.value < 100 then
		t.eq(count(case.name), case.value, "a count taken by a C function")
	end
end)

t.cases({
	{name = "0x1F", value = 31},
	{name = "1e2", value = 100},
	{name = "0x1p3"},
	{name = "0x1.8"},
}, function(case)
	t.eq(numeral(case.name), case.value, "numeral")
end)
