# Turns a tool's -h text into a manual page, so that both say the same.
#   awk -v name=NAME -v summary=TEXT -v source=PACKAGE -f help-to-man.awk < HELP_TEXT
# "usage: ..." becomes the SYNOPSIS; a heading line ("Audio:") over option lines becomes an
# OPTIONS subsection, any other heading a section of its own; indented lines keep their layout.
function esc(s,    out, i, c) {
    out = ""
    for (i = 1; i <= length(s); i++) {
        c = substr(s, i, 1)
        if (c == "\\")
            out = out "\\e"
        else if (c == "-")
            out = out "\\-"
        else
            out = out c
    }
    if (out ~ /^[.']/)
        out = "\\&" out
    return out
}
function endblock() {
    if (verbatim) {
        print ".fi"
        verbatim = 0
    }
}
function heading(title) {
    if (title == "")
        return
    if ($0 ~ /^  +-/) {
        if (!options)
            print ".SH OPTIONS"
        options = 1
        print ".SS " esc(title)
    } else {
        print ".SH " esc(toupper(title))
    }
    pending = ""
    described = 1
    gap = 0
}
function paragraph() {
    if (gap)
        print ".PP"
    gap = 0
}
BEGIN {
    print ".TH " esc(toupper(name)) " 1 \"\" \"" esc(source) "\" \"User Commands\""
    print ".SH NAME"
    print esc(name) " \\- " esc(summary)
}
# The title line that repeats the name and summary.
NR == 1 && index($0, name " - ") == 1 { next }
/^[Uu]sage: / {
    endblock()
    heading(pending)
    sub(/^[Uu]sage: +/, "")
    split($0, words, " ")
    print ".SH SYNOPSIS"
    print ".B " esc(words[1])
    rest = substr($0, length(words[1]) + 2)
    if (rest != "")
        print esc(rest)
    described = 0
    next
}
/^$/ {
    endblock()
    gap = described
    next
}
/^[^ ].*:$/ {
    endblock()
    pending = substr($0, 1, length($0) - 1)
    next
}
/^ / {
    heading(pending)
    if (!verbatim) {
        paragraph()
        print ".nf"
        verbatim = 1
    }
    # The page indents sections itself.
    sub(/^  /, "")
    print esc($0)
    next
}
{
    heading(pending)
    endblock()
    if (!described) {
        print ".SH DESCRIPTION"
        described = 1
    }
    paragraph()
    print esc($0)
}
END { endblock() }
