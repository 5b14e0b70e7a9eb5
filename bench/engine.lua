-- Run by engine.sh in the headless host: scans BENCH_ROOT and patches every job
-- found, printing the wall time of each step.
local app = ...
local root = assert(os.getenv("BENCH_ROOT"))

local function now()
	local date = assert(io.popen("date +%s.%N"))
	local seconds = tonumber(date:read("*l"))
	date:close()
	return seconds
end

DBG = "NO"
patcher_dir = lfs.currentdir()
app.joblist = {}

-- The application's own functions, looked up once: each lookup through `app`
-- searches the chunk's locals, which the application itself never does.
local addjobfolder, do_job = app.addjobfolder, app.do_job

local start = now()
addjobfolder(root)
local scanned = now()
for index = 1, #app.joblist do
	assert(do_job(index), "job " .. index .. " failed")
end
local patched = now()

print(("jobs %d"):format(#app.joblist))
print(("scan %.3f"):format(scanned - start))
print(("patch %.3f"):format(patched - scanned))
