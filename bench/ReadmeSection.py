"""The generated section of a README, between its two marker lines, replaced whole."""
import os


def readme_section_replace(path, section, begin, end):
    """Puts `section` (which starts with `begin` and ends with `end`) in place of the one between
    those markers in the file at `path`, or after its text when it has none. The file is replaced
    only by a whole, synced copy."""
    text = open(path, encoding="utf-8").read() if os.path.exists(path) else ""
    if begin in text and end in text:
        text = text[: text.index(begin)] + section + text[text.index(end) + len(end):]
    else:
        text = text.rstrip("\n") + ("\n\n" if text else "") + section + "\n"
    temporary = path + ".tmp"
    with open(temporary, "w", encoding="utf-8") as file:
        file.write(text)
        file.flush()
        os.fsync(file.fileno())
    os.replace(temporary, path)
