; The DOS emulator's side of the window figures: a small program of our own
; that shows a picture at once and then waits for a key, as a game's first
; screen does. Mode 13h (320 x 200, 256 colours), the whole screen one light
; colour, then the BIOS keyboard wait; any key ends it.
        org 0x100
        mov ax, 0x0013          ; video mode 13h
        int 0x10
        mov ax, 0xA000          ; its picture memory
        mov es, ax
        xor di, di
        mov al, 0x0F            ; white
        mov cx, 320 * 200
        rep stosb
        xor ah, ah              ; wait for a key
        int 0x16
        mov ax, 0x4C00          ; and end
        int 0x21
