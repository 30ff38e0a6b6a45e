#!/usr/bin/python3
# screen_reader.py KESTRO GAME_DIR: plays the demo as a screen reader user
# would, through AT-SPI only: walks the page's tree and reads its text,
# hears the clock's redraw as changed text (not a new page), sees the focus
# move after Tab, follows a link by its "click" action and reads the next
# page's heading, and finds the name popup as a dialog with an editable
# field whose answer reaches the game.
#
# Runs inside dbus-run-session on a desktop.sh display; exits 77 (skipped)
# when pyatspi is missing.
import os
import shutil
import subprocess
import sys
import tempfile
import time

try:
    import pyatspi
    from gi.repository import GLib
except ImportError:
    print("skipped: python3-pyatspi is not installed")
    sys.exit(77)

kestro, game = os.path.realpath(sys.argv[1]), os.path.realpath(sys.argv[2])
work = tempfile.mkdtemp()
shutil.copytree(game, work, dirs_exist_ok=True)
os.symlink(kestro, os.path.join(work, "kestro"))
player = subprocess.Popen(["./kestro"], cwd=work)
events = []


def fail(message):
    print("FAIL:", message, file=sys.stderr)
    player.kill()
    sys.exit(1)


def pump(seconds):
    """Lets events arrive for a while."""
    context = GLib.MainContext.default()
    end = time.time() + seconds
    while time.time() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def until(what, found, seconds=30):
    """Asks again until found gives something; a node that went away while
    it was read (the page was replaced meanwhile) is asked for again too."""
    end = time.time() + seconds
    while time.time() < end:
        try:
            result = found()
        except GLib.GError:
            result = None
        if result:
            return result
        pump(0.1)
    fail("timed out waiting for " + what)


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "kestro":
            return app
    return None


def text_of(node):
    try:
        return node.queryText().getText(0, -1)
    except NotImplementedError:
        return ""


def nodes(root):
    """Every node under root, in order."""
    stack = [root]
    while stack:
        node = stack.pop()
        if node is None:
            continue
        yield node
        try:
            stack.extend(reversed([node.getChildAtIndex(i) for i in range(node.childCount)]))
        except GLib.GError:
            pass  # a node of a page that was just replaced


def find(root, role, name=None, text=None):
    for node in nodes(root):
        if node.getRole() != role:
            continue
        if name is not None and name not in (node.name or ""):
            continue
        if text is not None and text not in text_of(node):
            continue
        return node
    return None


def record(event):
    try:
        events.append((event.type, event.source.getRole(), event.source.name, event.detail1, str(event.any_data)))
    except GLib.GError:
        pass  # told of a node of a page that was replaced since


for kind in ("object:state-changed:focused", "object:text-changed", "document:load-complete"):
    pyatspi.Registry.registerEventListener(record, kind)

app = until("the player on the bus", application)
frame = until("the main window", lambda: app.childCount > 0 and app.getChildAtIndex(0))

# The first page, read.
heading = until("the first heading", lambda: find(frame, pyatspi.ROLE_HEADING, name="The Shore"))
attributes = dict(a.split(":", 1) for a in heading.getAttributes())
if attributes.get("level") != "1":
    fail("the heading's level is %r" % attributes.get("level"))
paragraph = find(frame, pyatspi.ROLE_PARAGRAPH, text="Night is falling over the bay.")
if paragraph is None:
    fail("no paragraph reads the story")
text = paragraph.queryText()
start, end = text.getTextAtOffset(0, pyatspi.TEXT_BOUNDARY_WORD_START)[1:]
if text.getText(start, end).strip() != "Night":
    fail("the first word reads %r" % text.getText(start, end))
box = paragraph.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
first = text.getCharacterExtents(0, pyatspi.DESKTOP_COORDS)
if not (box.x <= first[0] < box.x + box.width and box.y <= first[1] < box.y + box.height):
    fail("the first character %r lies outside its paragraph %r" % (first, box))
if text.getOffsetAtPoint(first[0], first[1], pyatspi.DESKTOP_COORDS) != 0:
    fail("the point of the first character is not its offset")
if find(frame, pyatspi.ROLE_IMAGE, name="The lighthouse") is None:
    fail("the picture is not named by its alt text")
if find(frame, pyatspi.ROLE_TABLE) is None or find(frame, pyatspi.ROLE_COLUMN_HEADER, text="You carry") is None:
    fail("the inventory is not a data table with its header")

# The clock's redraw every five seconds is changed text, not a new page.
del events[:]
pump(6)
if not any(e[0].startswith("object:text-changed:insert") for e in events):
    fail("the clock's change was not told: %r" % events)
if any(e[0] == "document:load-complete" for e in events):
    fail("the same page drawn again was announced as a new one")

# Tab moves the focus to the first link of the page.
del events[:]
subprocess.run(["xdotool", "key", "Tab"], check=True)
until("the focus change after Tab",
      lambda: any(e[0] == "object:state-changed:focused" and e[3] == 1 and e[1] == pyatspi.ROLE_LINK for e in events))

# A link followed by its action; the next page is announced and read.
del events[:]
link = find(frame, pyatspi.ROLE_LINK, name="Walk up the path")
action = link.queryAction()
if action.getName(0) != "click":
    fail("the link's action is %r" % action.getName(0))
action.doAction(0)
until("the next page's heading", lambda: find(frame, pyatspi.ROLE_HEADING, name="The Door"))
until("the new page announced", lambda: any(e[0] == "document:load-complete" for e in events))

# The popup that asks for a name: a dialog with its text and its field.
find(frame, pyatspi.ROLE_PUSH_BUTTON, name="Knock and answer").queryAction().doAction(0)


def dialog():
    for i in range(app.childCount):
        window = app.getChildAtIndex(i)
        if window is not None and window.getRole() == pyatspi.ROLE_DIALOG:
            return window
    return None


popup = until("the name popup as a dialog", dialog)
until("the question in the dialog", lambda: find(popup, pyatspi.ROLE_PARAGRAPH, text="Who goes there?"))
field = find(popup, pyatspi.ROLE_ENTRY)
if field is None or not field.getState().contains(pyatspi.STATE_EDITABLE):
    fail("the dialog has no editable field")
if text_of(field) != "Anna":
    fail("the field reads %r" % text_of(field))
field.queryEditableText().setTextContents("Marta")
until("the typed name in the field", lambda: text_of(field) == "Marta")
find(popup, pyatspi.ROLE_PUSH_BUTTON, name="Answer").queryAction().doAction(0)
until("the answer heard by the game", lambda: find(frame, pyatspi.ROLE_PARAGRAPH, text="Come in, Marta."))

player.terminate()
player.wait()
shutil.rmtree(work, ignore_errors=True)
print("ok")
