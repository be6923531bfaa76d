# Makes the damaged fixtures from cbr-mono.mp3 (python3 mkbad.py).
d = open('cbr-mono.mp3','rb').read()
# frame size at 22050/64k mono MPEG-2 layer III: 144*64000/22050*... print sizes via header walk
open('cut-mid-frame.mp3','wb').write(d[:len(d)//2 + 37])
open('cut-first-frame.mp3','wb').write(d[:100])
i = 4000
open('junk-between-frames.mp3','wb').write(d[:i] + b'JUNKJUNK' * 8 + d[i:])
open('zero-padded.mp3','wb').write(d + b'\0' * 700)
open('kml-renamed.mp3','wb').write(b'<?xml version="1.0" encoding="UTF-8"?>\n<kml xmlns="http://www.opengis.net/kml/2.2"><Document><name>x</name></Document></kml>\n')
open('empty.mp3','wb').write(b'')
