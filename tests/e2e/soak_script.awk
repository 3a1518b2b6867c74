# Writes the replay scripts of the soak run (tests/e2e/soak.sh): a long random session over every screen
# with many games, and the runs that resume its saved puzzle. Plain awk (mawk will do) with its own
# generator, so the same seed gives the same script everywhere.
#
#   awk -v mode=plan|play|resume -v seed=N -v games=G -v data=DIR -v home=DIR [-v resumeJoins=J] [-v last=0|1]
#       [-v shots=1] [-v debug=1] -f soak_script.awk [LOG]
#
# plan: the session with every game left at once, each after a `board` dump: its log tells the layouts.
# play: the same session (the menus make the same choices, so every game is cut and scattered the same
#       way), each game played from its layout in LOG: the top group is dragged onto its neighbours until
#       the puzzle is whole or the game's share of joins is used, then random drags, drops and turns.
# resume: answers yes to the saved puzzle, goes on from the last board in LOG for J joins, then saves it
#       again by the quit item or, with last=1, finishes it and leaves by the main menu's exit.
# The last game of the session is a classic 6 x 6 one without rotation, saved by the quit item; the first
# game and the one before the last are classic 3 x 3 ones, so that their memory figures compare like with
# like. `memory` follows every game, back in the main menu. shots=1 adds a `shot` of the menu before each
# game and of each game before it is left; debug=1 writes the planned drags as comments.

BEGIN {
    split("3 3 3 4 4 4 5 4 5 5 5 6 6 6 7 6 7 7 7 8 8 8 8 9 9 9 9 10 10 10 11 10 11 11 12 11 12 12 " \
          "13 12 13 13 13 14 14 14 15 14 15 15 16 16", table, " ")
    for (d = 0; d < 26; d++) columnsOf[table[2 * d + 1] * table[2 * d + 2]] = table[2 * d + 1]
    split("landscape_320x240.jpg portrait_240x320_progressive.jpg square_300x300.jpg landscape_640x480.jpg",
          goodFiles, " ")
    split("red_16x16.png grey_24x16.jpg cmyk_16x16.jpg black_white_2x1.png", smallFiles, " ")
    split("134 37 39 32 65 112", rotateKeys, " ")
    rng["menu"] = seed % 2147483646 + 1
    nb = 0
}

$1 == "board" && $2 == "pieces" { nb++; boardCount[nb] = $3; boardFlags[nb] = $5; next }
$1 == "piece" {
    i = $2
    bLeader[nb, i] = $4; bGroup[nb, i] = $6; bX[nb, i] = $8; bY[nb, i] = $10; bW[nb, i] = $12; bH[nb, i] = $14
    bRot[nb, i] = $16; bShiftX[nb, i] = $18; bShiftY[nb, i] = $19
    next
}
$1 == "order" { for (j = 2; j <= NF; j++) bOrder[nb, j - 2] = $j; next }

END {
    if (mode == "resume") resumeRun()
    else sessionRun()
}

# Park and Miller's minimal standard generator: exact in a double, so every awk gives the same values.
function rnd(stream, n) {
    rng[stream] = (rng[stream] * 16807) % 2147483647
    return rng[stream] % n
}

# ---- Events. Landscape points as the player sees them; the flipped screen shows them turned a half turn.

function ev(kind, X, Y) {
    if (flipped) { X = 319 - X; Y = 239 - Y }
    print kind " " X " " Y
}
function tap(X, Y) { ev("tap", X, Y) }
function frames(n) { print "frames " n }
function key(code) { print "key " code }
# Frame points (x across, y down the portrait frame) of the game screen.
function evF(kind, x, y) { ev(kind, 319 - y, x) }

# Stylus moves that change nothing: the main menu takes only taps, the game nothing without a held group.
# On the help screen a move onto Back acts like a tap on it, so the moves stay above it there (bottom).
function idleMoves(stream, n, bottom,    k) {
    if (bottom == 0) bottom = 220
    for (k = 0; k < n; k++) ev("move", 20 + rnd(stream, 280), 20 + rnd(stream, bottom - 20))
}

# ---- The main menu. Style pictures, difficulty signs, rotation box, buttons (landscape).

function menuInit() {
    style = 2; difficulty = 0; rotation = 0; personal = 0; flipped = 0; rotateKey = 134
    styleX[0] = 228; styleX[1] = 253; styleX[2] = 278; styleX[3] = 303
}

function slide(stream,    way) {
    # A personal picture is taken away before the strip moves on: one is selected whenever one exists.
    if (personal) removePicture()
    way = rnd(stream, 4)
    if (way == 0) tap(271, 137)
    else if (way == 1) tap(45, 137)
    else if (way == 2) tap(265, 70)
    else tap(50, 70)
    # Taps are ignored while the strip moves: 13 frames.
    frames(13)
}

function setStyle(s) { tap(styleX[s], s == 3 ? 162 : 163); style = s }
function setDifficulty(d) {
    while (difficulty < d) { tap(305, 193); difficulty++ }
    while (difficulty > d) { tap(249, 196); difficulty-- }
}
function setRotation(r) { if (rotation != r) { tap(278, 220); rotation = r } }

function visitHelp(stream,    k, n) {
    tap(175, 131)
    frames(2)
    n = 1 + rnd(stream, 3)
    for (k = 0; k < n; k++) {
        if (rnd(stream, 2)) { ev("down", 309, 227); frames(1 + rnd(stream, 12)); ev("up", 309, 227) }
        else { ev("down", 309, 14); frames(1 + rnd(stream, 12)); ev("up", 309, 14) }
        idleMoves(stream, 20, 200)
    }
    # The scroller dragged along its track.
    ev("down", 309, 60); ev("move", 309, 120); ev("move", 309, 200); ev("up", 309, 200)
    frames(1)
    tap(160, 225)
    frames(1)
}

function visitOptions(stream, wantFlip,    k) {
    tap(60, 194)
    frames(1)
    if (rnd(stream, 2)) { ev("down", 278, 48); frames(1 + rnd(stream, 12)); ev("up", 278, 48) }
    if (rnd(stream, 2)) { ev("down", 138, 48); frames(1 + rnd(stream, 12)); ev("up", 138, 48) }
    if (rnd(stream, 2)) {
        ev("down", 156, 48)
        for (k = 0; k < 10; k++) ev("move", 150 + rnd(stream, 110), 48)
        ev("up", 200, 48)
    }
    if (rnd(stream, 2)) {
        tap(100, 175)
        frames(2)
        rotateKey = rotateKeys[1 + rnd(stream, 6)]
        key(rotateKey)
    }
    frames(1)
    if (wantFlip != flipped) {
        # The check box: the screen turns at once, and so do the points that follow.
        tap(208, 83)
        flipped = wantFlip
        frames(1)
    }
    tap(160, 225)
    frames(1)
}

function addPicture(stream,    way, path) {
    way = rnd(stream, 6)
    if (way == 0 || way == 1) {
        path = data "/" goodFiles[1 + rnd(stream, 4)]
        tap(133, 133); print "file " path
        personal = 1
    } else if (way == 2) {
        tap(133, 133); print "file " home "/cats.bmp"
        personal = 1
    } else if (way == 3) {
        print "drop " data "/" goodFiles[1 + rnd(stream, 4)]
        personal = 1
    } else if (way == 4) {
        # Too small to cut: refused with a message, answered by its OK.
        tap(133, 133); print "file " data "/" smallFiles[1 + rnd(stream, 4)]
    } else {
        tap(133, 133); print (rnd(stream, 2) ? "file cancel" : "file unavailable")
    }
    frames(2)
}

function removePicture() {
    print "answer yes"
    tap(155, 136)
    frames(1)
    personal = 0
}

# Random visits and choices between two games; the game's own settings are made after them.
function menuActivities(stream,    n, k, what) {
    n = 2 + rnd(stream, 5)
    for (k = 0; k < n; k++) {
        what = rnd(stream, 10)
        if (what <= 2) slide(stream)
        else if (what == 3) visitHelp(stream)
        else if (what == 4) visitOptions(stream, rnd(stream, 4) == 0)
        else if (what == 5 && !personal) addPicture(stream)
        else if (what == 6) { print "focus lost"; frames(3); print "focus gained"; frames(1) }
        else if (what == 7) {
            setStyle(rnd(stream, 4)); setDifficulty(rnd(stream, 26)); setRotation(!rotation)
        }
        else idleMoves(stream, 50 + rnd(stream, 200))
        idleMoves(stream, 100 + rnd(stream, 100))
    }
}

# ---- The game screen. The tab and the items of the open strip, as landscape points.

function openTab() { tap(314, 5); frames(1) }
function gameMenuExtras(stream,    what) {
    what = rnd(stream, 5)
    if (what == 0) { openTab(); tap(314, 40); frames(2) }
    else if (what == 1) {
        openTab(); tap(314, 22)
        print (rnd(stream, 3) ? "colour " rnd(stream, 256) " " rnd(stream, 256) " " rnd(stream, 256) : "colour cancel")
        frames(1); tap(314, 5); frames(1)
    } else if (what == 2) {
        openTab(); tap(314, 72); frames(3); print "focus gained"; frames(1); tap(314, 5); frames(1)
    } else if (what == 3) { print "drop " data "/" goodFiles[1 + rnd(stream, 4)]; frames(1) }
}
function abortGame() { openTab(); tap(314, 56); frames(2) }
function quitGame() { openTab(); tap(314, 89); frames(2) }

# A frame point on the screen, a pixel in from its edges, clear of the menu tab (13 x 41 at the corner).
function safe(x, y) { return x >= 1 && x <= 238 && y >= 1 && y <= 318 && (x > 16 || y > 44) }

# A drag from frame point (x0, y0) to (x1, y1) by a wandering path; the last move comes from 5 pixels
# away, so that the group ends exactly by (x1 - x0, y1 - y0) whatever the dead zone swallowed.
function drag(stream, x0, y0, x1, y1, turns,    k, n, wx, wy) {
    evF("down", x0, y0)
    for (k = 0; k < turns; k++) key(rotateKey)
    n = 4 + rnd(stream, 12)
    for (k = 0; k < n; k++) {
        wx = x0 + (x1 - x0) * k / n + rnd(stream, 21) - 10
        wy = y0 + (y1 - y0) * k / n + rnd(stream, 21) - 10
        if (safe(wx, wy)) evF("move", int(wx), int(wy))
    }
    evF("move", x1 + (x1 > 120 ? -5 : 5), y1)
    evF("move", x1, y1)
    evF("up", x1, y1)
    frames(1)
}

# The layout of board b: groups by id, their shifts and turns, each piece's home box.
function loadBoard(b,    i, g) {
    n = boardCount[b]; fancy = int(boardFlags[b] / 8) % 2
    cols = fancy ? 0 : columnsOf[n]
    split("", grp); split("", gsx); split("", gsy); split("", grot)
    for (i = 0; i < n; i++) {
        g = bGroup[b, i]; grp[i] = g
        if (bLeader[b, i] == 1) { gsx[g] = bShiftX[b, i]; gsy[g] = bShiftY[b, i]; grot[g] = bRot[b, i] }
    }
    for (i = 0; i < n; i++) {
        hx[i] = bX[b, i] - gsx[grp[i]]; hy[i] = bY[b, i] - gsy[grp[i]]; pw[i] = bW[b, i]; ph[i] = bH[b, i]
    }
    top = grp[bOrder[b, n - 1]]
}

# Neighbours of piece i: the grid's four, or for fancy figures every piece whose home box meets i's.
function neighbours(i,    c, j, m) {
    m = 0
    if (cols > 0) {
        c = i % cols
        if (c > 0) nbr[++m] = i - 1
        if (c + 1 < cols) nbr[++m] = i + 1
        if (i >= cols) nbr[++m] = i - cols
        if (i + cols < n) nbr[++m] = i + cols
        return m
    }
    for (j = 0; j < n; j++)
        if (j != i && hx[j] <= hx[i] + pw[i] && hx[i] <= hx[j] + pw[j] && hy[j] <= hy[i] + ph[i] &&
            hy[i] <= hy[j] + ph[j])
            nbr[++m] = j
    return m
}

# Where the stylus takes group T: a point of one of its pieces near the middle of the piece's box (the
# middle fifths either way, which its knobs and holes leave whole), on the safe area both there and after
# a move by (d, e). Sets gx, gy; false when no piece allows it.
function grabPoint(stream, T, d, e,    i, k, start, x0, y0) {
    start = rnd(stream, n)
    for (k = 0; k < n; k++) {
        i = (start + k) % n
        if (grp[i] != T) continue
        x0 = hx[i] + gsx[T]; y0 = hy[i] + gsy[T]
        gx = within(int(x0 + pw[i] / 2), x0 + pw[i] * 0.3, x0 + pw[i] * 0.7, d, 238)
        gy = within(int(y0 + ph[i] / 2), y0 + ph[i] * 0.3, y0 + ph[i] * 0.7, e, 318)
        if (safe(gx, gy) && safe(gx + d, gy + e)) return 1
    }
    return 0
}

# v brought into [low, high], and so that both v and v + d lie in [1, limit]; -1 when nothing can be.
function within(v, low, high, d, limit) {
    if (low < 1) low = 1
    if (low < 1 - d) low = 1 - d
    if (high > limit) high = limit
    if (high > limit - d) high = limit - d
    low = int(low) + (low > int(low))
    high = int(high)
    if (low > high) return -1
    return v < low ? low : v > high ? high : v
}

# Shifts that differ by less than the 4 pixels of the snap.
function near(a, b) { return a - b < 4 && b - a < 4 }

# Whether group T moved by (d, e), with group N where it lies (none when N is ""), would have a piece's box
# over the game menu's tab (frame 0..12 across, 0..40 down): the game moves a group dropped there out
# beside the tab, so the plan keeps clear of it.
function overTab(T, d, e, N,    i, x0, y0) {
    for (i = 0; i < n; i++) {
        if (grp[i] == T) { x0 = hx[i] + gsx[T] + d; y0 = hy[i] + gsy[T] + e }
        else if (N != "" && grp[i] == N) { x0 = hx[i] + gsx[N]; y0 = hy[i] + gsy[N] }
        else continue
        if (x0 < 13 && x0 + pw[i] > 0 && y0 < 41 && y0 + ph[i] > 0) return 1
    }
    return 0
}

# Group N becomes part of the top group, which the snap has moved by as much as N was.
function joinTop(N,    i) {
    gsx[top] = gsx[N]; gsy[top] = gsy[N]
    for (i = 0; i < n; i++) if (grp[i] == N) grp[i] = top
}

# The top group is dragged onto one unturned neighbouring group after another: up to cap joins. A
# neighbour too far for one drag (the screen is narrower than the picture can lie) is reached in steps.
# A drop joins one group only, so where more fit (pieces the scatter left at home fit each other) the
# group is picked up and dropped again where it lies for each of them.
function solve(stream, cap,    joins, fails, i, j, m, c, nc, N, d, e, found, cand, seen, fit) {
    joins = 0; fails = 0
    if (grot[top] != 0) return 0
    while (joins < cap && fails < 6) {
        nc = 0; split("", seen); split("", cand); fit = ""
        for (i = 0; i < n; i++) {
            if (grp[i] != top) continue
            m = neighbours(i)
            for (j = 1; j <= m; j++) {
                N = grp[nbr[j]]
                if (N == top || (N in seen) || grot[N] != 0) continue
                seen[N] = 1; cand[++nc] = N
                if (near(gsx[N], gsx[top]) && near(gsy[N], gsy[top])) fit = N
            }
        }
        if (nc == 0) break
        if (fit != "" && !overTab(top, 0, 0, fit) && grabPoint(stream, top, 0, 0)) {
            if (debug) print "# join " top " to " fit " where it lies"
            drag(stream, gx, gy, gx, gy, 0)
            joinTop(fit)
            joins++; fails = 0
            continue
        }
        found = 0
        for (c = 0; c < nc && !found; c++) {
            N = cand[1 + (c + rnd(stream, nc)) % nc]
            d = gsx[N] - gsx[top]; e = gsy[N] - gsy[top]
            found = !overTab(top, d, e, N) && grabPoint(stream, top, d, e)
        }
        if (found) {
            if (debug) print "# join " top " to " N " by " d " " e
            drag(stream, gx, gy, gx + d, gy + e, 0)
            joinTop(N)
            joins++; fails = 0
            continue
        }
        N = cand[1 + rnd(stream, nc)]
        d = gsx[N] - gsx[top]; e = gsy[N] - gsy[top]
        do { d = int(d / 2); e = int(e / 2) } while ((d != 0 || e != 0) && (overTab(top, d, e, "") || !grabPoint(stream, top, d, e)))
        fails++
        if (d == 0 && e == 0) continue
        if (debug) print "# towards " N " by " d " " e
        drag(stream, gx, gy, gx + d, gy + e, 0)
        gsx[top] += d; gsy[top] += e
    }
    return joins
}

# Drags and drops anywhere with the rotate key pressed now and then (it turns what is held only in a game
# with rotation): these join only by chance.
function randomPlay(stream, count,    k, x0, y0, x1, y1) {
    for (k = 0; k < count; k++) {
        x0 = 16 + rnd(stream, 211); y0 = 16 + rnd(stream, 291)
        x1 = 16 + rnd(stream, 211); y1 = 16 + rnd(stream, 291)
        drag(stream, x0, y0, x1, y1, rnd(stream, 4))
        if (rnd(stream, 4) == 0) idleMoves(stream, 30)
    }
}

# One game from its layout: extras of the game menu, the solve, then free play.
function playGame(stream, b, cap, free) {
    loadBoard(b)
    frames(2)
    if (rnd(stream, 2)) gameMenuExtras(stream)
    idleMoves(stream, 400 + rnd(stream, 300))
    solve(stream, cap)
    # The finished picture, or the grown group, is taken once more and, with rotation on, turned.
    if (grabPoint(stream, top, 0, 0))
        drag(stream, gx, gy, 16 + rnd(stream, 211), 16 + rnd(stream, 291), rotation ? 1 + rnd(stream, 3) : 0)
    randomPlay(stream, free)
    if (rnd(stream, 2)) gameMenuExtras(stream)
    idleMoves(stream, 300 + rnd(stream, 300))
}

function sessionRun(    g, stream) {
    menuInit()
    frames(40)
    idleMoves("menu", 30)
    key(32)
    frames(2)
    print "memory"
    for (g = 1; g <= games; g++) {
        stream = "game" g
        rng[stream] = (seed * 7919 + g * 104729) % 2147483646 + 1
        if (g > 1 && g < games - 1) menuActivities("menu")
        # The last two games are played unflipped with a preset picture: the second last compares with the first.
        if (g >= games - 1 && flipped) visitOptions("menu", 0)
        if (g >= games - 1 && personal) removePicture()
        if (shots) print "shot menu" g
        if (g == 1 || g == games - 1) { setStyle(1); setDifficulty(0); setRotation(0) }
        else if (g == games) { setStyle(1); setDifficulty(6); setRotation(0) }
        else { setStyle((g - 2) % 4); setDifficulty(rnd("menu", 26)); setRotation(int((g - 2) / 4) % 2) }
        if (rnd("menu", 3)) tap(59, 166)
        else tap(159, 70)
        frames(1)
        if (mode == "plan") { if (g < games) print "board" }
        else if (g == games) { loadBoard(g); frames(2); solve(stream, 10) }
        else playGame(stream, g, 40 + rnd(stream, 40), 5 + rnd(stream, 20))
        if (shots) print "shot game" g
        if (g == games) {
            print "board"
            print "memory"
            quitGame()
            break
        }
        abortGame()
        if (personal) removePicture()
        frames(2)
        print "memory"
    }
}

function resumeRun(    stream, joins, i) {
    stream = "resume"
    rng[stream] = seed % 2147483646 + 1
    rotateKey = 134
    print "answer yes"
    frames(2)
    print "board"
    loadBoard(nb)
    idleMoves(stream, 200)
    print "memory"
    joins = solve(stream, last ? 1000 : resumeJoins)
    # The runs that check this script count the joins it plans, and whether they finish the puzzle (a
    # last join whose group would lie over the menu tab is left out of the plan).
    print "# planned joins " joins
    for (i = 0; i < n && grp[i] == top; i++) {}
    if (i == n) print "# planned to finish"
    frames(2)
    print "board"
    print "memory"
    if (!last) { quitGame(); return }
    openTab(); tap(314, 40); frames(2)
    abortGame()
    tap(58, 224)
    frames(2)
}
