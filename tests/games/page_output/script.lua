-- Page output: each tick of timer 1 shows the next page, and the
-- walkthrough checks the page text in between.
local record = io.open("record.txt", "w")
local function rec(...)
  local parts = {}
  for i = 1, select("#", ...) do parts[i] = tostring((select(i, ...))) end
  record:write(table.concat(parts, " "), "\n")
  record:flush()
end

local stages = {
  function() print("<p>FIRSTTEXT</p>", "<p>SECONDTEXT</p>") end,
  function() p("<p>BEFOREZERO\0AFTERZERO</p>") end,
  function()
    -- None of these changes the page.
    rec("cls gives", select("#", cls()), select("#", cls("<p>CLSTEXT</p>")), select("#", cls(7)))
    rec("p gives", select("#", p()), select("#", p({})), select("#", p(nil)))
  end,
  -- The head's style sheet is no page text.
  function() p("<html><head><style>p { font-family: STYLETEXT }</style></head><body><p>STYLED</p></body></html>") end,
}
local stage = 0
function OnTimer(id)
  stage = stage + 1
  stages[stage]()
  if stage == #stages then timer.kill(id) end
end

p(42)
timer.create(100, 1)
