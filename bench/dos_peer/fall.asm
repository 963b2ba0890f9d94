; The DOS emulator's falling piece for the window figures: a small program of
; our own that moves a block down one row a second, as zunbo's piece falls at
; its first level, idling in HLT between the BIOS clock's ticks (18.2 a
; second); any key ends it. Mode 13h, 320 x 200.
        org 0x100
        mov ax, 0x0013
        int 0x10
        mov ax, 0xA000
        mov es, ax
        xor di, di              ; a light screen
        mov al, 0x07
        mov cx, 320 * 200
        rep stosb
        xor bx, bx              ; the block's row, in pixels
fall:   mov al, 0x01            ; the block drawn
        call block
        mov cx, 18              ; a second of ticks
tick:   mov ah, 0x01            ; a key ends it
        int 0x16
        jnz done
        hlt                     ; asleep until the next interrupt
        push es
        push 0x0040
        pop es
        mov dx, [es:0x006C]     ; the BIOS tick count
        pop es
        cmp dx, [last]
        je tick
        mov [last], dx
        loop tick
        mov al, 0x07            ; erased, a row down
        call block
        add bx, 10
        cmp bx, 190
        jb fall
        xor bx, bx
        jmp fall
done:   xor ah, ah
        int 0x16
        mov ax, 0x0003
        int 0x10
        mov ax, 0x4C00
        int 0x21

; A 20 x 10 block of colour AL at row BX, columns 150 to 169.
block:  push bx
        mov dx, 10
.row:   mov di, bx
        imul di, di, 320
        add di, 150
        mov cx, 20
        rep stosb
        inc bx
        dec dx
        jnz .row
        pop bx
        ret

last:   dw 0
