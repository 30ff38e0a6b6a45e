-- A number the engine never issued as an element handle ends the game with
-- the fatal report; nothing after it runs, no handler included.
local record = io.open("record.txt", "w")
record:write("before\n")
record:flush()
function panicmessage(text)
  record:write("panicmessage ", text, "\n")
  record:flush()
end
p('<html><body><p id="a">text</p></body></html>')
window.get_element(987654321)
record:write("after\n")
record:flush()
