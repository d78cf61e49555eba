#!/usr/bin/env python3
# Made the French catalogue once from the texts the code held before it had
# one: run lupdate over src/core/lang to get a catalogue without translations,
# then fill it from the record of every text in both languages:
#   lupdate src/core/lang/caption_table.h src/core/lang/messages.h \
#       -ts /tmp/raw.ts -locations none -target-language fr
#   scripts/catalogue_from_record.py /tmp/raw.ts tests/lang/interface_texts.txt \
#       resources/translations/vexo_fr.ts
# From then on lupdate (the update_translations target) and Qt Linguist keep it.
import re, sys
raw, golden, out = sys.argv[1:4]
product = 'Vexo VOV Ozezeze 2.6'

def unescape(t):
    res = []; i = 0
    while i < len(t):
        if t[i] == '\\':
            res.append({'n': '\n', 'r': '\r', 't': '\t', '\\': '\\'}[t[i + 1]]); i += 2
        else:
            res.append(t[i]); i += 1
    return ''.join(res)

texts = {}
for line in open(golden, encoding='utf-8').read().split('\n'):
    if not line:
        continue
    key, lang, text = line.split('\t', 2)
    texts[(key, lang)] = unescape(text)

def xml(t):
    t = t.replace('&', '&amp;').replace('<', '&lt;').replace('>', '&gt;')
    t = t.replace("'", '&apos;').replace('"', '&quot;')
    return t.replace('\r', '<byte value="xd"/>')

def unxml(t):
    t = t.replace('<byte value="xd"/>', '\r').replace('&apos;', "'").replace('&quot;', '"')
    return t.replace('&lt;', '<').replace('&gt;', '>').replace('&amp;', '&')

prefix = {'MainWindow': 'caption/Main/', 'HtmlCodeEditor': 'caption/Editor/', 'Messages': 'message/'}
doc = open(raw, encoding='utf-8').read()
filled = 0

def fill_context(m):
    global filled
    name = re.search(r'<name>(.*?)</name>', m.group(0)).group(1)

    def fill_message(mm):
        global filled
        block = mm.group(0)
        source = unxml(re.search(r'<source>(.*?)</source>', block, re.S).group(1))
        comment = re.search(r'<comment>(.*?)</comment>', block).group(1)
        key = prefix[name] + comment
        english, french = texts[(key, 'en')], texts[(key, 'fr')]
        if '%1' in source and name != 'Messages':
            assert english == source.replace('%1', product), key
            french = french.replace(product, '%1')
        else:
            assert english == source, (key, english, source)
        filled += 1
        return block.replace('<translation type="unfinished"></translation>',
                             '<translation>' + xml(french) + '</translation>')

    return re.sub(r'<message>.*?</message>', fill_message, m.group(0), flags=re.S)

doc = re.sub(r'<context>.*?</context>', fill_context, doc, flags=re.S)
open(out, 'w', encoding='utf-8').write(doc)
print(filled, 'texts filled')
