-- What kestro-run shows an author: the page's text as a reader sees it,
-- a trace of what the script hears, and the problems of a page on
-- standard error (once each, though the page is drawn twice).
local HYPERLINK_CLICK = 128

local first = [[
<html><head>
<link rel="stylesheet" href="missing.css">
<style>p { colour: red; display: run-in; color: navy } .twice { colour: blue }</style>
</head><body>
<p>The end of one
   paragraph.</p><p>The start of the next.</p>
<table><tr><td>Left</td><td>Right</td></tr></table>
<div style="display: none">HIDDEN TEXT</div>
<img src="img/none.png"><img src="img/none.png">
<a id="go" href="#go">Go on</a>
</body></html>]]

function OnBehaviorEvent(code, element)
  if code == HYPERLINK_CLICK and element.id == "go" then
    p(first)
    timer.create(100, 7)
  end
end

function OnTimer(id)
  timer.kill(id)
  p("<p>Moved on.</p>")
end

p(first)
