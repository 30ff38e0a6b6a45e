-- Records what the document bridge hands to the game: event codes with the
-- tables of their elements, the element queries, and a handle kept from a
-- page that was replaced.
local record = io.open("record.txt", "w")
local function log(line)
  record:write(line, "\n")
  record:flush()
end

local function count(t)
  local n = 0
  for _ in pairs(t) do n = n + 1 end
  return n
end

-- An element by its id; "(empty)" for the table of an element without attributes.
local function name(t)
  if next(t) == nil then return "(empty)" end
  return tostring(t.id)
end

local first = {}  -- "code:element" -> what the first such event carried
local kept        -- the link's handle, kept for after the page is gone
local found = {}

function OnElementEnum(t)
  found[#found + 1] = t.value
end

local function link_clicked(el, target)
  log("link: code 128, " .. name(el) .. ">" .. name(target) .. ", " .. count(el) .. " fields")
  log("link: value " .. el.value .. ", href " .. el.href .. ", inner_html " .. el.inner_html ..
      ", json_value [" .. el.json_value .. "], rect_areas " .. el.rect_areas)
  log("link: outer_html starts " .. el.outer_html:sub(1, 3) .. ", uid " .. type(el.uid) ..
      ", rect " .. tostring(el.rect_right > el.rect_left and el.rect_bottom > el.rect_top))
  local again = window.get_element(el.handle)
  log("link: get_element(handle) gives " .. name(again) .. ", same handle " ..
      tostring(again.handle == el.handle))
  local body = window.element_parent(el.handle, "body")
  log("element_parent body: " .. name(body))
  log("element_parent table: " .. count(window.element_parent(el.handle, "table")) .. " fields")
  window.enum_elements(body.handle, "li.item")
  found[#found + 1] = "(returned)"
  log("enum_elements: " .. table.concat(found, " "))
  kept = el.handle
end

local watched = {
  "33792:(empty)", "1024:(empty)", "1028:(empty)",
  "513:name", "384:name:72", "386:name:104", "385:name:72", "384:name:65",
  "512:name", "33281:go", "513:go", "33796:go", "1028:go", "1027:go",
}

function OnBehaviorEvent(code, el, target)
  local key = code .. ":" .. name(el)
  if el.key_code then key = key .. ":" .. el.key_code end
  if not first[key] then
    first[key] = name(el) .. ">" .. name(target)
    if el.key_code then first[key] = first[key] .. " alt_state " .. el.alt_state end
  end
  if code ~= 128 then return end
  if el.id == "go" then
    link_clicked(el, target)
  elseif el.id == "finish" then
    for _, k in ipairs(watched) do log(k .. " " .. (first[k] or "not seen")) end
    p('<html><body><a id="check" href="#check">Check</a></body></html>')
  elseif el.id == "check" then
    log("kept handle after p: " .. count(window.get_element(kept)) .. " fields")
  end
end

p([[<html><body id="page">
<p id="intro" class="lead" title="">Intro</p>
<p>plain paragraph</p>
<a id="go" href="#next" value="attr">Go on</a>
<ul id="list"><li class="item">one</li><li class="item">two</li><li class="item">three</li></ul>
<input id="name" type="text">
<a id="finish" href="#finish">Finish</a>
</body></html>]])
