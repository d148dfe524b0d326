"""Reads the game's constant tables out of its C++ headers, for the scene generators.

A building, a wheel slot and a tutorial hint are each written once, as a row of a `constexpr`
table in a header; the generators take what they need from that row, so that the scene and the
game logic cannot fall out of step (the suite runs each generator with --check).

    rows(path, "kBuildings") -> [["\"farm1\"", "1e-8f", ...], ...]

A table is the first brace list after `NAME = ` or `NAME{` (an `[] { return ...{{ ... }}; }()` lambda
included); each row is one top-level brace group of it, split at its top-level commas. Comments
are dropped; strings are kept with their quotes (see text()).
"""
import pathlib
import re

ROOT = pathlib.Path(__file__).resolve().parent.parent


def _without_comments(source):
    out, i, n = [], 0, len(source)
    while i < n:
        c = source[i]
        if c == '"':
            j = i + 1
            while source[j] != '"':
                j += 2 if source[j] == "\\" else 1
            out.append(source[i:j + 1])
            i = j + 1
        elif source.startswith("//", i):
            i = source.find("\n", i)
            i = n if i < 0 else i
        elif source.startswith("/*", i):
            i = source.index("*/", i) + 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def _split(body):
    """Splits at the commas outside braces, parentheses and strings."""
    parts, depth, start, in_string = [], 0, 0, False
    for i, c in enumerate(body):
        if in_string:
            in_string = c != '"' or body[i - 1] == "\\"
        elif c == '"':
            in_string = True
        elif c in "{(":
            depth += 1
        elif c in "})":
            depth -= 1
        elif c == "," and depth == 0:
            parts.append(body[start:i].strip())
            start = i + 1
    last = body[start:].strip()
    if last:
        parts.append(last)
    return parts


def _brace_group(source, open_at):
    depth = 0
    for i in range(open_at, len(source)):
        if source[i] == "{":
            depth += 1
        elif source[i] == "}":
            depth -= 1
            if depth == 0:
                return source[open_at + 1:i]
    raise ValueError("unbalanced braces")


def rows(header, name):
    """The rows of table `name` in `header` (a path from the source root), each a list of its
    fields' source text."""
    source = _without_comments((ROOT / header).read_text())
    found = re.search(r"\b" + re.escape(name) + r"\s*(?:=|(?=\{))", source)
    if not found:
        raise ValueError(f"{header}: no table {name}")
    outer = source.index("{", found.end())
    body = _brace_group(source, outer)
    if body.lstrip().startswith("using") or "return" in body.split("{", 1)[0]:
        body = _brace_group(source, source.index("{", outer + 1 + body.index("return")))
    # std::array's aggregate takes its rows inside one more pair of braces: {{ row, row }}.
    while True:
        fields = _split(body)
        if len(fields) == 1 and fields[0].startswith("{") and fields[0].count("{") > 1:
            body = _brace_group(fields[0], 0)
            continue
        break
    return [_split(_brace_group(row, 0)) for row in fields]


def fields(header, name):
    """The fields of the brace value `name` in `header` (`constexpr Vec3 kName{1, 2, 3};`)."""
    source = _without_comments((ROOT / header).read_text())
    found = re.search(r"\b" + re.escape(name) + r"\s*(?:=\s*)?(?=\{)", source)
    if not found:
        raise ValueError(f"{header}: no value {name}")
    return _split(_brace_group(source, source.index("{", found.end())))


def constant(header, name):
    """The number that `constexpr int name = 3;` gives in `header`."""
    source = _without_comments((ROOT / header).read_text())
    found = re.search(r"\b" + re.escape(name) + r"\s*=\s*([^;]+);", source)
    if not found:
        raise ValueError(f"{header}: no constant {name}")
    return number(found.group(1))


def plain(value):
    """A float that is a whole number as an int (-90.0 -> -90), as the scene files write it."""
    return int(value) if isinstance(value, float) and value.is_integer() else value


def number(field):
    """A C++ float or integer literal: 1e-8f, 66.6f, -1, 0x10."""
    text = field.strip().rstrip("fF")
    return int(text, 0) if re.fullmatch(r"-?(0x[0-9a-fA-F]+|\d+)", text) else float(text)


def text(field):
    """A C++ string literal without its quotes."""
    field = field.strip()
    if not (field.startswith('"') and field.endswith('"')):
        raise ValueError(f"not a string literal: {field}")
    return field[1:-1].encode().decode("unicode_escape")


def flag(field):
    return {"true": True, "false": False}[field.strip()]


def vector(field):
    """A brace list of numbers, {55.44721f, 66.6f, -35.45801f} -> [55.44721, 66.6, -35.45801]."""
    return [number(f) for f in _split(_brace_group(field.strip(), 0))]
