#!/usr/bin/env python3
"""Reads HTML pages with Python's own parser: every element closed in order (a paragraph may be
left open, as HTML lets it be), and every link's anchor present in the page it names. Prints each
fault; exit 1 when there is one."""
import html.parser
import os
import sys

VOID = {"meta", "br", "img", "hr", "link", "input"}


class Page(html.parser.HTMLParser):
    def __init__(self, name):
        super().__init__(convert_charrefs=True)
        self.name = name
        self.stack = []
        self.anchors = {}
        self.links = []
        self.faults = []

    def handle_starttag(self, tag, attrs):
        attributes = dict(attrs)
        if tag == "a" and "name" in attributes:
            self.anchors[attributes["name"]] = True
        if tag == "a" and "href" in attributes:
            self.links.append((self.getpos()[0], attributes["href"]))
        if tag not in VOID:
            self.stack.append((tag, self.getpos()[0]))

    def handle_endtag(self, tag):
        # A paragraph ends where the element holding it ends.
        while tag != "p" and self.stack and self.stack[-1][0] == "p":
            self.stack.pop()
        if not self.stack or self.stack[-1][0] != tag:
            opened = self.stack[-1] if self.stack else ("nothing", 0)
            self.faults.append(f"{self.name}:{self.getpos()[0]}: </{tag}> closes "
                               f"<{opened[0]}> of line {opened[1]}")
            return
        self.stack.pop()


def main(paths):
    pages = {}
    faults = []
    for path in paths:
        page = Page(os.path.basename(path))
        with open(path, encoding="latin-1", newline="") as text:
            page.feed(text.read())
        page.close()
        faults += page.faults
        faults += [f"{page.name}: <{tag}> of line {line} never closed" for tag, line in page.stack]
        pages[page.name] = page
    for page in pages.values():
        for line, href in page.links:
            target, _, anchor = href.partition("#")
            linked = pages.get(target) if target else page
            if linked is None:
                faults.append(f"{page.name}:{line}: link to a page not given: {href}")
            elif anchor not in linked.anchors:
                faults.append(f"{page.name}:{line}: no anchor for {href}")
    for fault in faults:
        print(fault)
    print(f"{sum(len(p.links) for p in pages.values())} links checked")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
