#!/usr/bin/env python3
"""`kidsgame --debug` driven by an input script, headless, in a fresh data folder.

Case "console": the console's button opens the panel, the three filters switch on, the GM page's
"open the study cards" and "start an activity" / "finish the current activity" lines run, and the
balloon reward comes up at once. Case "off": without --debug there is no console and no log file.

Usage: debug_console.py KIDSGAME WORKDIR CASE
"""
import json
import os
import shutil
import subprocess
import sys

UI = "Canvas/UIClone/UIDebug"
PAGE = UI + "/DebugPage"
MENU = PAGE + "/SideBar/Content/Tabs/Viewport/MenuContent"
CONSOLE = PAGE + "/DataPage/ConsolePage"
GM = PAGE + "/DataPage/GmPage/SVGmItem/Viewport/Content"
# GM lines in the order the build registers them.
GM_STUDY, GM_START, GM_FINISH = "GmItem1", "GmItem2", "GmItem3"

CONSOLE_SCRIPT = """\
wait-active {ui}/BtnShow 5
expect-inactive {page}
tap-object {ui}/BtnShow
expect-active {page}
expect-active {console}
tap-object {console}/ToggleGroup/ToggleError
tap-object {console}/ToggleGroup/ToggleWarning
tap-object {console}/ToggleGroup/ToggleCommon
wait 0.2
screenshot {work}/console.png
# the rotation runs once the loading window is done and the consent popup is up
wait-active Canvas/UIClone/UIMsgProtection 30
tap-object {menu}/MenuGmPage
tap-object {page}/TopBar/BtnMenu
expect-active {page}/DataPage/GmPage
screenshot {work}/gm.png
tap-object {gm}/{study}/BtnDo
wait 0.3
tap-object {gm}/{start}/BtnDo
wait 0.5
tap-object {gm}/{finish}/BtnDo
wait-active Canvas/UIClone/UIFlyBalloon 2
tap-object {page}/TopBar/BtnClose
expect-active {ui}/BtnShow
wait 0.5
screenshot {work}/balloon.png
dump {work}/console.json
"""

OFF_SCRIPT = """\
wait-active Canvas/UIClone/UIMsgProtection 30
expect-missing {ui}
dump {work}/off.json
"""


def fail(message, run=None):
    print("FAIL:", message)
    if run is not None:
        print("--- exit status", run.returncode)
        print("--- stdout\n" + run.stdout)
        print("--- stderr\n" + run.stderr[-6000:])
    sys.exit(1)


def run_game(app, work, name, script, *flags):
    path = os.path.join(work, name + ".txt")
    with open(path, "w", encoding="utf-8") as f:
        f.write(script.format(ui=UI, page=PAGE, menu=MENU, console=CONSOLE, gm=GM, study=GM_STUDY,
                              start=GM_START, finish=GM_FINISH, work=work))
    data = os.path.join(work, "data")
    cmd = [app, "--headless", "--fresh", "--seed", "5", "--data-dir", data, "--input-script", path, *flags]
    return subprocess.run(cmd, capture_output=True, text=True, timeout=240), data


def load_dump(work, name):
    with open(os.path.join(work, name), encoding="utf-8") as f:
        return json.load(f)


def case_console(app, work):
    run, data = run_game(app, work, "console", CONSOLE_SCRIPT, "--debug")
    if run.returncode != 0:
        fail("the console script ended with status %d" % run.returncode, run)
    dump = load_dump(work, "console.json")
    texts = [entry["text"] for entry in dump["log"]]
    if not any("GM: open window UIStudy" in t for t in texts):
        fail("the study-card GM line did not ask for UIStudy", run)
    paths = {obj["path"]: obj for obj in dump["objects"]}
    if "Canvas/UIClone/UIStudy" not in paths:
        fail("the study-card GM line did not open UIStudy", run)
    if not any(t.startswith("GM: finish UI") for t in texts):
        fail("the finish GM line did not name the running activity", run)
    # The log list shows what was logged, one item object per visible entry only.
    listed = [o for o in dump["objects"] if o["path"].startswith(CONSOLE + "/SVLog/Viewport/Content/")
              and o["path"].count("/") == (CONSOLE + "/SVLog/Viewport/Content/x").count("/")]
    if not listed:
        fail("the console lists no log entries with every filter on", run)
    mylog = os.path.join(data, "mylog.txt")
    if not os.path.exists(mylog):
        fail("--debug wrote no mylog.txt although errors were logged", run)
    with open(mylog, encoding="utf-8") as f:
        if "!!! start InitModule" not in f.read():
            fail("mylog.txt lacks the start-up marker logged at error level", run)


def case_off(app, work):
    run, data = run_game(app, work, "off", OFF_SCRIPT)
    if run.returncode != 0:
        fail("the script without --debug ended with status %d" % run.returncode, run)
    if os.path.exists(os.path.join(data, "mylog.txt")):
        fail("a run without --debug wrote mylog.txt", run)


def main():
    app, work, case = sys.argv[1], sys.argv[2], sys.argv[3]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    {"console": case_console, "off": case_off}[case](app, work)
    print("PASS")


if __name__ == "__main__":
    main()
