-- showmsg answers: Enter keeps the answer, Escape empties it, a popup
-- without an editable element answers the default text or the previous
-- answer, a CANCEL button empties it, other buttons keep the typed line.
-- The names and values NAME, INPUT and CANCEL match only as written.
local record = io.open("record.txt", "w")
local function log(line)
  record:write(line, "\n")
  record:flush()
end

local message = '<html><body><p>Just a message</p></body></html>'
local ask = '<html><body><input NAME="INPUT" type="text"><button>OK</button>' ..
            '<button NAME="CANCEL">Cancel</button></body></html>'

p('<html><body><p>Main page</p></body></html>')
window.msg_def_text("abc")
log("default, Enter: [" .. showmsg(message, "one", 300, 200, false) .. "]")
log("default, Escape: [" .. showmsg(message, "two", 300, 200, false) .. "]")
log("typed, Enter: [" .. showmsg(ask, "three", 400, 300, true) .. "]")
log("nothing typed, Enter: [" .. showmsg(message, "four", 300, 200, false) .. "]")
log("typed, CANCEL: [" .. showmsg(ask, "five", 400, 300, false) .. "]")
log("typed, OK: [" .. showmsg(ask, "six", 400, 300, false) .. "]")
log("typed, Escape: [" .. showmsg(ask, "seven", 400, 300, false) .. "]")
window.msg_def_text(42)
log("number default, Enter: [" .. showmsg(message, "eight", 300, 200, false) .. "]")
window.msg_def_text("def")
log("preset INPUT, Enter: [" ..
    showmsg('<html><body><input NAME="INPUT" type="text" value="preset"></body></html>', "nine", 300, 200, false) .. "]")
window.msg_def_text("def")
log("preset lower-case name, Enter: [" ..
    showmsg('<html><body><input name="INPUT" type="text" value="preset"></body></html>', "ten", 300, 200, false) .. "]")
log("typed, Cancel in other case: [" ..
    showmsg('<html><body><input NAME="INPUT" type="text"><button NAME="Cancel">Cancel</button></body></html>',
            "eleven", 300, 200, false) .. "]")
-- A character outside the Basic Multilingual Plane costs no text: it is
-- the code page's default character, or itself under code page 65001.
log("typed emoji, Enter: [" .. showmsg(ask, "twelve", 400, 300, false) .. "]")
function OnBehaviorEvent(code, element)
  if code == 128 then log("emoji in a link: [" .. element.value .. "] [" .. element.inner_html .. "]") end
end
p('<html><head><meta charset="utf-8"></head><body><p><a href="#" id="e">Ann \240\159\152\128 waves</a></p></body></html>')
