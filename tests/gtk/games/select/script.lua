-- Played in a real window by tests/gtk/select_and_copy.sh: two paragraphs
-- at known places, 20px lines, for a drag over both and Ctrl+C. Each key
-- down the script receives is written to record.txt, so the driver sees
-- that the keys still reach it.
local record = io.open("record.txt", "w")
local function log(line)
  record:write(line, "\n")
  record:flush()
end

local KEY_DOWN = 384  -- the key group's KEY_DOWN, bubbling
local keys = 0
function OnBehaviorEvent(code)
  if code ~= KEY_DOWN then return end
  keys = keys + 1
  log("key down " .. keys)
end

function OnDestroy()
  log("destroyed")
end

p('<html><body style="margin:0;font:16px/20px sans-serif;background:#fff">' ..
  '<p style="margin:0 0 20px">The brass key lies here.</p>' ..
  '<p style="margin:0">A door to the north.</p></body></html>')
log("shown")
