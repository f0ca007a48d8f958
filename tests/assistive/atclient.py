#!/usr/bin/python3
# An assistive program, driven as a screen reader's user drives one: it finds
# the program's controls over the accessibility bus and sets texts, presses
# buttons and answers message boxes there. One command a line on its input,
# fields split by tabs; each answer is one line on its output.
#
#   find KEY WINDOW ROLE NAME [PART]
#                                the control ROLE named NAME in the window
#                                named WINDOW ("*": any), or its first part
#                                of the role PART -> found KEY | missing KEY
#   settext KEY TEXT             its whole text replaced -> done KEY MS
#   insert KEY OFFSET TEXT       TEXT put in at OFFSET  -> done KEY MS
#   press KEY                    its Press action       -> done KEY MS
#   text KEY                     -> text KEY TEXT
#   name KEY                     its name as the assistive program knows
#                                it now -> name KEY NAME
#   answer TITLE BUTTON SECONDS  every box titled TITLE answered by its
#                                BUTTON's Press action as it comes, until
#                                "stop" or SECONDS without one -> box N MS ... answered N
#   retry KEY TITLE BUTTON SECONDS
#                                KEY pressed, and again after each box
#                                titled TITLE is answered by its BUTTON, as a
#                                user tries again, until "stop" or SECONDS
#                                -> pressed MS, box N MS ... answered N
#   listen EVENT SECONDS         every event of the kind EVENT (as
#                                "object:state-changed:focused") said as it
#                                comes, until "stop" or SECONDS of silence;
#                                the other commands given meanwhile are
#                                carried out
#                                -> listening, heard ROLE NAME DETAIL ...
#                                listened N
#   sync KEY                     a call the program answers after the
#                                events it sent before it: those are all
#                                said (while listening) before -> synced KEY
import os
import select
import sys
import time

def say(*words):
    sys.stdout.write("\t".join(str(w) for w in words) + "\n")
    sys.stdout.flush()

try:
    import pyatspi
except Exception as error:  # no assistive stack on this machine
    say("error", "pyatspi cannot be loaded: %s" % error)
    sys.exit(2)

started = time.monotonic()

def ms():
    return int((time.monotonic() - started) * 1000)

# Lists and grids are read row by row by a user, not searched: their rows
# are never walked here.
ROWS = {"table", "tree table", "list", "tree", "list box"}

def children(acc):
    try:
        return [acc.getChildAtIndex(i) for i in range(acc.childCount)]
    except Exception:
        return []

def find(root, role, name, depth=0):
    if root is None or depth > 40:
        return None
    try:
        if root.getRoleName() == role and root.name == name:
            return root
        if root.getRoleName() in ROWS:
            return None
    except Exception:
        return None
    for child in children(root):
        found = find(child, role, name, depth + 1)
        if found is not None:
            return found
    return None

WINDOWS = {"frame", "window", "dialog", "alert", "internal frame", "file chooser"}

def window(app, name):
    if name == "*":
        return app
    def walk(acc, depth):
        if acc is None or depth > 6:
            return None
        try:
            if acc.getRoleName() in WINDOWS and acc.name == name:
                return acc
            if acc.getRoleName() in ROWS:
                return None
        except Exception:
            return None
        for child in children(acc):
            found = walk(child, depth + 1)
            if found is not None:
                return found
        return None
    return walk(app, 0)

def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        for app in children(desktop):
            try:
                if app.get_process_id() == pid:
                    return app
            except Exception:
                pass
        time.sleep(0.05)
    return None

def press(acc):
    action = acc.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == "Press":
            return action.doAction(i)
    return action.doAction(0)

def showing(acc):
    try:
        return acc.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False

def answer(app, title, button, seconds, again=None):
    answered = 0
    if again is not None:
        t = time.monotonic()
        press(again)
        say("pressed", int((time.monotonic() - t) * 1000))
    # SECONDS counts the time since the last box, as listen does.
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        ready, _, _ = select.select([sys.stdin], [], [], 0.05)
        if ready and sys.stdin.readline().strip() in ("stop", ""):
            break
        for box in children(app):
            try:
                if box.name != title or not showing(box):
                    continue
            except Exception:
                continue
            ok = find(box, "push button", button)
            if ok is None:
                continue
            press(ok)
            answered += 1
            say("box", answered, ms())
            deadline = time.monotonic() + seconds
            # The box goes once its button's click comes; the next one is
            # another box.
            gone = time.monotonic() + 3
            while time.monotonic() < gone and showing(box):
                time.sleep(0.02)
            if again is not None:
                t = time.monotonic()
                press(again)
                say("pressed", int((time.monotonic() - t) * 1000))
    say("answered", answered)

# What a listen heard and has not said yet, said now (while one runs).
flush_heard = None

def sync(app, key):
    # The program's answer comes on its connection after every event it sent
    # before the call reached it: those are in once the answer is.
    try:
        app.getChildAtIndex(0).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    except Exception:
        app.getAttributes()
    if flush_heard is not None:
        flush_heard()
    say("synced", key)

def listen(kind, seconds, command):
    global flush_heard
    from gi.repository import GLib
    heard = []
    def told(event):
        try:
            # A name of several lines is said on one.
            heard.append((event.source.getRoleName(), event.source.name.replace("\n", " "), event.detail1))
        except Exception as error:
            heard.append(("?", str(error).replace("\n", " "), event.detail1))
    context = GLib.MainContext.default()
    said = 0
    def tell():
        nonlocal said
        while context.pending():
            context.iteration(False)
        for role, name, detail in heard[said:]:
            say("heard", role, name, detail)
        said = len(heard)
    pyatspi.Registry.registerEventListener(told, kind)
    flush_heard = tell
    say("listening")
    # SECONDS counts silence, not the whole listening: on a busy machine a
    # test's steps take longer, and events after a fixed time would be lost.
    deadline = time.monotonic() + seconds
    try:
        while time.monotonic() < deadline:
            before = said
            tell()
            if said != before:
                deadline = time.monotonic() + seconds
            ready, _, _ = select.select([sys.stdin], [], [], 0.02)
            if ready:
                line = sys.stdin.readline()
                if line.strip() == "stop" or not line:
                    break
                command(line)
        tell()
    finally:
        flush_heard = None
        pyatspi.Registry.deregisterEventListener(told, kind)
    say("listened", said)

def main():
    pid = int(sys.argv[1])
    app = application(pid)
    if app is None:
        say("error", "the program never showed on the accessibility bus")
        return 3
    say("ready", app.name)
    known = {}

    def command(line):
        words = line.rstrip("\n").split("\t")
        verb = words[0]
        try:
            if verb == "find":
                key, where, role, name = words[1:5]
                acc = find(window(app, where), role, name)
                if acc is not None and len(words) > 5:
                    acc = next((c for c in children(acc) if c.getRoleName() == words[5]), None)
                if acc is None:
                    say("missing", key)
                else:
                    known[key] = acc
                    say("found", key)
            elif verb == "settext":
                t = time.monotonic()
                known[words[1]].queryEditableText().setTextContents(words[2])
                say("done", words[1], int((time.monotonic() - t) * 1000))
            elif verb == "insert":
                t = time.monotonic()
                known[words[1]].queryEditableText().insertText(int(words[2]), words[3], len(words[3]))
                say("done", words[1], int((time.monotonic() - t) * 1000))
            elif verb == "press":
                t = time.monotonic()
                press(known[words[1]])
                say("done", words[1], int((time.monotonic() - t) * 1000))
            elif verb == "name":
                say("name", words[1], known[words[1]].name)
            elif verb == "text":
                acc = known[words[1]].queryText()
                say("text", words[1], acc.getText(0, -1))
            elif verb == "answer":
                answer(app, words[1], words[2], float(words[3]))
            elif verb == "retry":
                answer(app, words[2], words[3], float(words[4]), known[words[1]])
            elif verb == "sync":
                sync(app, words[1])
            elif verb == "listen":
                listen(words[1], float(words[2]), command_of_listen)
            elif verb == "quit":
                return False
            else:
                say("error", "unknown command " + verb)
        except Exception as error:
            say("error", verb, str(error).replace("\n", " "))
        return True

    def command_of_listen(line):
        # No listen within a listen, nor a quit: the listen goes on.
        if line.split("\t")[0] not in ("listen", "quit"):
            command(line)

    for line in sys.stdin:
        if not command(line):
            break
    return 0

if __name__ == "__main__":
    sys.exit(main())
