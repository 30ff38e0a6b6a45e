-- Clicks aim at the part of an element that the view shows, off every
-- scrollbar. The page is wider than the view, so the root has a horizontal
-- scrollbar. "In the box" reaches from #box's view over its horizontal
-- scrollbar to below it; "Low" from above the root's scrollbar to below the
-- window. The centre of either's box inside the window is on a scrollbar.
-- "Hidden" lies wholly under the root's scrollbar: its click step fails.
local record = io.open("record.txt", "w")

function OnBehaviorEvent(code, element)
  if code == 0 then
    record:write("clicked ", element.id, "\n")
    record:flush()
  end
end

p([[<html><body style="margin: 0; width: 3000px">
<div id="box" style="overflow: auto; width: 300px; height: 100px">
  <div style="width: 600px; height: 60px"></div>
  <button id="boxed" style="display: block; height: 60px; margin: 0">In the box</button>
</div>
<button id="low" style="position: fixed; left: 0; bottom: -30px; height: 40px; margin: 0">Low</button>
<div style="position: fixed; left: 100px; bottom: -15px; height: 15px">Hidden</div>
</body></html>]])
