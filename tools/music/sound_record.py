"""The record beside each generated sound: the FNV-1a 64 hash of every file it was made from and of
the sound itself. The test suite recomputes them, so a changed input or a hand-edited sound shows
until the tool is run again."""

import os

REPO = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def fnv1a64(path):
    value = 0xCBF29CE484222325
    with open(path, "rb") as file:
        for byte in file.read():
            value = ((value ^ byte) * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
    return f"{value:016x}"


def write_record(sound_path, inputs, note):
    lines = [f"# {note}; regenerate with the tool, never by hand."]
    for path in list(inputs) + [sound_path]:
        lines.append(f"fnv1a64 {fnv1a64(path)} {os.path.relpath(os.path.abspath(path), REPO)}")
    with open(sound_path + ".inputs", "w", encoding="utf-8") as file:
        file.write("\n".join(lines) + "\n")
