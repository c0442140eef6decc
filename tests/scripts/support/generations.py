"""Saved games of numbered generations, for the kill tests: generation K has score K and every cell
11 + (K + x + y) mod 7, saved in one frame, so that a store holding a mix of two is seen at once.
The figures do not fall meanwhile (the game also saves at each landing).

  python3 generations.py script COUNT      the script that saves generations 1 .. COUNT-1, one a frame;
                                           it prints one line once the first is saved, so that a test
                                           can wait for the saving to start before it kills
"""
import sys


def cell(k, x, y):
    return 11 + (k + x + y) % 7


def script(count):
    print("call MainMenu.Button_NewGame")
    # No fall step in the run: a landing saves the game's own field, which is no generation.
    print("set timeMoveDelay 100000")
    print("set timer 0")
    for k in range(1, count):
        print(f"set score {k}")
        for y in range(20):
            for x in range(10):
                print(f"set field {x} {y} {cell(k, x, y)}")
        print("call SaveGame.Save")
        print("frames 1")
        if k == 1:
            print("print pref currentScore")


def wrong_cells(k, field):
    return [(x, y) for y in range(20) for x in range(10) if field(x, y) != cell(k, x, y)]


if __name__ == "__main__":
    if sys.argv[1] == "script":
        script(int(sys.argv[2]))
