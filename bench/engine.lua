-- Run by engine.sh in the headless host: scans BENCH_ROOT and patches every job
-- found, printing the wall time of each step; or, with BENCH_ADDON, patches
-- that one add-on folder alone.
local app = ...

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
local addjob, addjobfolder, do_job = app.addjob, app.addjobfolder, app.do_job

local addon = os.getenv("BENCH_ADDON")
if addon then
	addjob(addon)
	assert(do_job(1), "the add-on's job failed")
	return
end

local start = now()
addjobfolder(assert(os.getenv("BENCH_ROOT")))
local scanned = now()
for index = 1, #app.joblist do
	assert(do_job(index), "job " .. index .. " failed")
end
local patched = now()

print(("jobs %d"):format(#app.joblist))
print(("scan %.3f"):format(scanned - start))
print(("patch %.3f"):format(patched - scanned))
