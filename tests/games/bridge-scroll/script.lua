-- Scrolls a long page and a scrolling box, and reads the positions back.
local record = io.open("record.txt", "w")
local function log(line)
  record:write(line, "\n")
  record:flush()
end

local function position(element)
  local x, y = window.get_scrollpos(element)
  return x .. "," .. y
end

local box
function OnElementEnum(t) box = t.handle end

local done = false
function OnBehaviorEvent(code, el)
  if code ~= 152 or done then return end  -- the page has loaded
  done = true
  log("page at start " .. position())
  window.set_scrollpos(0, 500)
  log("page after set_scrollpos(0, 500) " .. position() .. ", nil " .. position(nil) ..
      ", false " .. position(false) .. ", handle 0 " .. position(0))
  window.set_scrollpos()
  log("page after set_scrollpos() " .. position())
  window.set_scrollpos(0, 800)
  window.scroll_to_view(1)
  log("page after scroll_to_view(1) " .. position())
  window.enum_elements(el.handle, "#box")
  window.set_scrollpos(0, 40, box)
  log("box after set_scrollpos(0, 40, box) " .. position(box) .. ", page " .. position())
  p("<html><body><p>Scrolled</p></body></html>")
end

local rows = {}
for i = 1, 200 do rows[i] = "<p>Line " .. i .. "</p>" end
p('<html id="root"><body><div id="box" style="height: 100px; overflow: auto">' ..
  string.rep("<p>Box line</p>", 20) .. "</div>" .. table.concat(rows) .. "</body></html>")
