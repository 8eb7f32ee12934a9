#!/usr/bin/env python3
"""Independent check of the listings in the expected transcripts.

Every data line of every listing in the expected console transcripts (and
capture files) of the listing runs is parsed by its form's column layout and
each field is compared with a value worked out here without any of tav's
code:

  * the JPL DE405 file read by a Chebyshev reader of this script;
  * the object's heliocentric place from its elements by Kepler's equation
    (elliptic orbits, near-parabolic ones included), Gaussian units;
  * the astrometric place by iterating the light time (object at t - tau,
    the observer at t, barycentric vectors), no aberration, then IAU 1976
    precession to 1 January of CYEAR;
  * the observer on a sphere of 4.26356e-5 AU turning with the sidereal time
    of the listing's convention; delta-T by the listing's polynomial;
  * distances, phase angle, elongation and magnitude from the triangle of
    geometric distances at the listed time.

Tolerances: right ascension and declination within half the last printed
unit plus 0.5 second of arc, and 0.15 second of arc more for each day by
which the lines lie more than one day apart (the light-time step works from
the next listed line: measured over 2023 for Ceres and Mars, up to 1.3
second of arc with lines 10 days apart and 4 with lines 30 days apart);
every other field within one unit of its last printed digit; dates and hours
exact.

Usage: listing_check.py DE405_FILE  (run from any folder; exits 1 on a
mismatch and prints the largest differences found).
"""
import math
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
RADDEG = 57.29577951308232
GAUSSK = 0.01720209895
OBLIQ = 0.4090928042
J2000 = 2451545.0
C_AU_PER_DAY = 173.1446326846693  # 299792.458 km/s in AU (DE405) per day
MONTHS = "Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec".split()


# ----------------------------------------------------------------- DE405


class De405:
    def __init__(self, path):
        self.f = open(path, "rb")
        h = self.f.read(8144)
        self.start, self.end, self.step = struct.unpack_from("<3d", h, 2652)
        self.au, self.emrat = struct.unpack_from("<2d", h, 2680)
        ipt = struct.unpack_from("<36i", h, 2696)
        self.ipt = [ipt[3 * i : 3 * i + 3] for i in range(12)]
        self.cache = {}

    def record(self, n):
        if n not in self.cache:
            self.f.seek(8144 * n)
            self.cache[n] = struct.unpack("<1018d", self.f.read(8144))
        return self.cache[n]

    def item(self, i, jd):
        """Position (km) and velocity (km/day) of item i (0-based) at jd."""
        n = int((jd - self.start) // self.step)
        rec = self.record(2 + n)
        t0 = rec[0]
        off, ncf, nsub = self.ipt[i]
        dt = self.step / nsub
        k = min(int((jd - t0) // dt), nsub - 1)
        tc = 2.0 * ((jd - t0) - k * dt) / dt - 1.0
        p = [1.0, tc]
        v = [0.0, 1.0]
        for j in range(2, ncf):
            p.append(2 * tc * p[-1] - p[-2])
            v.append(2 * tc * v[-1] - v[-2] + 2 * p[-2])
        pos, vel = [], []
        base = off - 1 + k * 3 * ncf
        for c in range(3):
            co = rec[base + c * ncf : base + (c + 1) * ncf]
            pos.append(sum(a * b for a, b in zip(co, p)))
            vel.append(sum(a * b for a, b in zip(co, v)) * 2.0 / dt)
        return pos, vel

    def body(self, b, jd):
        """Barycentric position and velocity (AU, AU/day) of body 1-11."""
        if b == 3:
            emb, embv = self.item(2, jd)
            moon, moonv = self.item(9, jd)
            f = 1.0 / (1.0 + self.emrat)
            p = [e - m * f for e, m in zip(emb, moon)]
            v = [e - m * f for e, m in zip(embv, moonv)]
        elif b == 10:
            e, ev = self.body(3, jd)
            moon, moonv = self.item(9, jd)
            return [a + m / self.au for a, m in zip(e, moon)], [a + m / self.au for a, m in zip(ev, moonv)]
        else:
            p, v = self.item(b - 1, jd)
        return [x / self.au for x in p], [x / self.au for x in v]


# ------------------------------------------------------------- calendar


def julian_date(y, m, d, h):
    if m <= 2:
        y, m = y - 1, m + 12
    a = y // 100
    b = 2 - a + a // 4
    return math.floor(365.25 * (y + 4716)) + math.floor(30.6001 * (m + 1)) + d + b - 1524.5 + h / 24.0


def delta_t(jd_ut, year):
    t = (jd_ut - 2451545.0) / 36525.0
    d1 = 71.28 + t * (92.23 + t * (-160.22 + t * (-516.52 - 339.84 * t)))
    # From 2010 on, the year and the part of it gone since 1 January, 0 h.
    start = julian_date(year, 1, 1, 0.0)
    y = year + (jd_ut - start) / (julian_date(year + 1, 1, 1, 0.0) - start)
    if y > 2010:
        d2 = 0.00325 * (y - 1810) ** 2 - 15.0
        w = min((y - 2010) / 40.0, 1.0)
        return w * d2 + (1 - w) * d1
    return d1


# ------------------------------------------------------------- two-body


def rotate_to_equator(x, y, z):
    c, s = math.cos(OBLIQ), math.sin(OBLIQ)
    return x, c * y - s * z, s * y + c * z


def heliocentric(el, jd):
    """Position (AU, equatorial J2000) of an orbit (e, i, node, peri, q, tp)
    with angles in radians, by Kepler's equation."""
    e, inc, node, peri, q, tp = el
    a = q / (1.0 - e)
    n = GAUSSK / a ** 1.5
    M = math.fmod(n * (jd - tp), 2 * math.pi)
    # E - e sin E written so that it keeps its digits near perihelion when
    # e is close to 1: (1 - e) E + e (E - sin E).
    def kep(E):
        s = E - math.sin(E) if abs(E) > 0.1 else E ** 3 / 6 - E ** 5 / 120 + E ** 7 / 5040 - E ** 9 / 362880
        return (1 - e) * E + e * s - M

    E = M if e < 0.8 else math.copysign(abs(6 * M) ** (1 / 3), M)
    for _ in range(100):
        dE = -kep(E) / (1 - e * math.cos(E))
        E += dE
        if abs(dE) < 1e-15:
            break
    # a (cos E - e) = q - 2 a sin^2(E / 2), which keeps its digits when a is large.
    xp = q - 2.0 * a * math.sin(E / 2) ** 2
    yp = a * math.sqrt((1 - e) * (1 + e)) * math.sin(E)
    cw, sw = math.cos(peri), math.sin(peri)
    cn, sn = math.cos(node), math.sin(node)
    ci, si = math.cos(inc), math.sin(inc)
    x = (cw * cn - sw * sn * ci) * xp + (-sw * cn - cw * sn * ci) * yp
    y = (cw * sn + sw * cn * ci) * xp + (-sw * sn + cw * cn * ci) * yp
    z = (sw * si) * xp + (cw * si) * yp
    return rotate_to_equator(x, y, z)


def f32(x):
    return struct.unpack("f", struct.pack("f", float(x)))[0]


def mpcorb_orbit(row):
    """(e, i, node, peri, a->q form, tp), H, G from an MPCORB row; the nine
    numbers pass through single precision as the MPC file's precision."""
    H, G = f32(row[8:13]), f32(row[14:19])
    ep = row[20:25]
    val = lambda c: ord(c) - 55 if c >= "A" else ord(c) - 48
    epoch = julian_date(100 * val(ep[0]) + int(ep[1:3]), val(ep[3]), val(ep[4]), 0.0)
    M, w, node, inc = (f32(row[s:s + 9]) / RADDEG for s in (26, 37, 48, 59))
    e, n, a = f32(row[70:79]), f32(row[80:91]) / RADDEG, f32(row[92:103])
    return (e, inc, node, w, a * (1 - e), epoch - M / n), H, G


def element_file_orbit(path):
    v = [float(l[:30]) for l in open(path).read().splitlines()[1:11]]
    H, G, m, w, node, inc, e, n, aq, epoch = v
    if n == 0.0:
        return (e, inc / RADDEG, node / RADDEG, w / RADDEG, aq, m), H, G, 1
    return (e, inc / RADDEG, node / RADDEG, w / RADDEG, aq * (1 - e), epoch - (m / RADDEG) / (n / RADDEG)), H, G, 0


# ------------------------------------------------------------ reduction


def precess(ra, dec, jd):
    t = (jd - J2000) / 36525.0
    s = 1 / 3600 / RADDEG
    zeta = (2306.2181 * t + 0.30188 * t * t + 0.017998 * t ** 3) * s
    z = (2306.2181 * t + 1.09468 * t * t + 0.018203 * t ** 3) * s
    th = (2004.3109 * t - 0.42665 * t * t - 0.041833 * t ** 3) * s
    A = math.cos(dec) * math.sin(ra + zeta)
    B = math.cos(th) * math.cos(dec) * math.cos(ra + zeta) - math.sin(th) * math.sin(dec)
    C = math.sin(th) * math.cos(dec) * math.cos(ra + zeta) + math.cos(th) * math.sin(dec)
    return (math.atan2(A, B) + z) % (2 * math.pi), math.atan2(C, math.hypot(A, B))


def observer_offset(jd, olat, olon):
    """The spherical-Earth observer of the listing (its sidereal time rule)."""
    jd0 = math.floor(jd - 0.5) + 0.5
    h = (jd - jd0) * 24.0
    gmst = 6.656306 + 0.0657098242 * (jd0 - 2445700.5) + 1.002738 * h
    th = (gmst - olon / 15.0) * 15.0 / RADDEG
    ph = olat / RADDEG
    rho = 4.26356e-5
    return [rho * math.cos(ph) * math.cos(th), rho * math.cos(ph) * math.sin(th), rho * math.sin(ph)]


def sub(a, b):
    return [x - y for x, y in zip(a, b)]


def norm(a):
    return math.sqrt(sum(x * x for x in a))


class Listing:
    """One listing: form, object and the run parameters it was made with."""

    def __init__(self, form, target, jd0_typed, xjinc_h, npos, cyear, olat=95.0, olon=0.0,
                 ncenter=3, H=0.0, G=0.0, icomet=0, law=None):
        self.__dict__.update(locals())
        del self.__dict__["self"]

    def tjd(self, i):
        t = ((i - 1) * self.xjinc_h) / 24.0 + self.jd0_typed
        if self.form in ("ASTRM", "MPC"):
            y = calendar(t)[0]
            t += delta_t(t, y) / 3600.0 / 24.0
        return t


def calendar(jd):
    z = math.floor(jd + 0.5)
    f = jd + 0.5 - z
    if z < 2299161:
        a = z
    else:
        alpha = int((z - 1867216.25) / 36524.25)
        a = z + 1 + alpha - int(alpha / 4)
    b = a + 1524
    c = int((b - 122.1) / 365.25)
    d = int(365.25 * c)
    e = int((b - d) / 30.6001)
    day = b - d - int(30.6001 * e)
    month = e - 1 if e < 14 else e - 13
    year = c - 4716 if month > 2 else c - 4715
    return year, month, day, f * 24.0


def astrometric(eph, L, t):
    """Astrometric RA, Dec (radians, equinox of the listing: the object at
    t - tau seen from the observer at t, no aberration) and r, delta, R."""
    cpos, _ = eph.body(L.ncenter, t)
    sun, _ = eph.body(11, t)
    obs = cpos
    if L.olat < 90.0:
        obs = [a + b for a, b in zip(cpos, observer_offset(t, L.olat, L.olon))]

    def target_bary(tt):
        if isinstance(L.target, int):
            return eph.body(L.target, tt)[0]
        s, _ = eph.body(11, tt)
        return [a + b for a, b in zip(heliocentric(L.target, tt), s)]

    tau = 0.0
    for _ in range(10):
        u = sub(target_bary(t - tau), obs)
        tau = norm(u) / C_AU_PER_DAY
    ra = math.atan2(u[1], u[0]) % (2 * math.pi)
    dec = math.atan2(u[2], math.hypot(u[0], u[1]))
    jdc = julian_date(int(L.cyear), 1, 1, 0.0)
    if abs(jdc - J2000) > 1.0:
        ra, dec = precess(ra, dec, jdc)
    tgt = target_bary(t)
    r = norm(sub(tgt, sun))
    delta = norm(sub(tgt, cpos))
    R = norm(sub(cpos, sun))
    return ra, dec, r, delta, R


def line_quantities(L, r, delta, R):
    cb = max(min((r * r + delta * delta - R * R) / (2 * r * delta), 1.0), -0.9999)
    beta = math.acos(cb)
    P = beta * RADDEG
    elong = math.acos(max(-1.0, min(1.0, (R * R + delta * delta - r * r) / (2 * R * delta)))) * RADDEG
    if L.law == "Mars":
        mag = 5 * math.log10(r * delta) - 1.52 + 0.016 * P
    elif L.law == "Jupiter":
        mag = 5 * math.log10(r * delta) - 9.4 + 0.005 * P
    elif L.icomet:
        mag = L.H + 5 * math.log10(delta) + 2.5 * L.G * math.log10(r)
    else:
        t = math.tan(beta / 2)
        p1, p2 = math.exp(-3.33 * t ** 0.63), math.exp(-1.87 * t ** 1.22)
        mag = L.H + 5 * math.log10(r * delta) - 2.5 * math.log10((1 - L.G) * p1 + L.G * p2)
    if P >= 170.0:
        mag = 100000.0
    return P, elong, mag


# --------------------------------------------------------------- parsing

DEG = "\xf8"


def parse(form, line):
    """The fields of a data line by the form's columns (1-based, inclusive)."""
    col = lambda a, b: line[a - 1 : b]
    f = {"year": int(col(2, 5)), "month": col(7, 9)}
    f["day"] = int(float(col(12, 19))) if form == "MPC" else int(col(11, 12))
    if form in ("SHORT", "LONG"):
        if form == "SHORT":
            f.update(hr=float(col(14, 17)), rah=int(col(20, 21)), ram=float(col(24, 28)), sign=col(32, 32),
                     decd=int(col(33, 34)), decm=float(col(37, 40)), mag=col(44, 48), r=col(50, 56),
                     delta=col(58, 64), phase=col(67, 71), elong=col(74, 78))
            assert col(35, 35) == DEG
        else:
            f.update(hr=float(col(14, 17)), rah=int(col(19, 20)), ram=float(col(22, 26)), sign=col(29, 29),
                     decd=int(col(30, 31)), decm=float(col(33, 36)), mag=col(38, 46), r=col(48, 52),
                     delta=col(54, 63), phase=col(65, 69), elong=col(71, 79))
            assert col(32, 32) == DEG
        f["ra"] = (f["rah"] + f["ram"] / 60) * 15
        f["dec"] = f["decd"] + f["decm"] / 60
    else:
        if form == "ASTRM":
            f.update(uth=int(col(15, 16)), utm=int(col(18, 19)), mag=col(55, 59), r=col(62, 68), delta=col(71, 77))
        else:
            f.update(dayfrac=float(col(12, 19)), mag=col(55, 59), r=col(61, 67), delta=col(69, 75))
        f.update(rah=int(col(23, 24)), ram=int(col(27, 28)), ras=float(col(31, 35)), sign=col(39, 39),
                 decd=int(col(40, 41)), decm=int(col(44, 45)), decs=float(col(48, 51)))
        assert col(42, 42) == DEG and col(52, 52) == '"'
        f["ra"] = (f["rah"] + f["ram"] / 60 + f["ras"] / 3600) * 15
        f["dec"] = f["decd"] + f["decm"] / 60 + f["decs"] / 3600
    if f["sign"] == "-":
        f["dec"] = -f["dec"]
    return f


RES = {  # last printed unit: RA (deg), Dec (deg), mag, r, delta, phase, elong
    "SHORT": (0.01 / 60 * 15, 0.1 / 60, 0.1, 0.001, 0.001, 0.1, 0.1),
    "LONG": (0.01 / 60 * 15, 0.1 / 60, 1e-5, 0.1, 1e-6, 0.1, 1e-5),
    "ASTRM": (0.01 / 3600 * 15, 0.1 / 3600, 0.1, 0.001, 0.001, None, None),
    "MPC": (0.01 / 3600 * 15, 0.1 / 3600, 0.1, 0.001, 0.001, None, None),
}

worst = {}


def check_listing(eph, L, lines, where):
    ok = True
    res = RES[L.form]
    for i, line in enumerate(lines, start=1):
        f = parse(L.form, line)
        t = L.tjd(i)
        ut = ((i - 1) * L.xjinc_h) / 24.0 + L.jd0_typed
        y, m, d, h = calendar(ut)
        if (f["year"], f["month"], f["day"]) != (y, MONTHS[m - 1], d):
            print(where, i, "date", f["year"], f["month"], f["day"], "expected", y, m, d)
            ok = False
        if L.form in ("SHORT", "LONG"):
            hour_ok = abs(f["hr"] - h) <= 0.05 + 1e-9
        elif L.form == "ASTRM":
            # Whole minutes of the time rounded to 0.01 s: a time a hair below a
            # minute shows that minute.
            cs = round(h * 360000)
            hour_ok = (f["uth"], f["utm"]) == (cs // 360000, cs // 6000 % 60)
        else:
            hour_ok = abs(f["dayfrac"] - (d + h / 24)) <= 0.5e-5 + 1e-9
        if not hour_ok:
            print(where, i, "hour differs from", h)
            ok = False
        ra, dec, r, delta, R = astrometric(eph, L, t)
        P, el, mag = line_quantities(L, r, delta, R)
        dra = ((f["ra"] - ra * RADDEG + 180) % 360 - 180) * math.cos(dec) * 3600
        ddec = (f["dec"] - dec * RADDEG) * 3600
        allow = 0.5 + 0.15 * max(0.0, abs(L.xjinc_h) / 24.0 - 1.0)
        checks = [("ra", dra, res[0] * 3600 * math.cos(dec) / 2 + allow),
                  ("dec", ddec, res[1] * 3600 / 2 + allow)]
        for name, value, unit in (("mag", mag, res[2]), ("r", r, res[3]), ("delta", delta, res[4]),
                                  ("phase", P, res[5]), ("elong", el, res[6])):
            if unit is None:
                continue
            text = f[name].strip()
            if set(text) == {"*"}:
                got = None
            else:
                got = float(text)
            if got is None:
                if not (value >= 10 ** (len(f[name]) - 2) or value == 100000.0):
                    print(where, i, name, "asterisks for", value)
                    ok = False
                continue
            checks.append((name, got - value, unit))
        for name, diff, tol in checks:
            key = (L.form, name)
            worst[key] = max(worst.get(key, 0.0), abs(diff) / (tol if name not in ("ra", "dec") else 1))
            if abs(diff) > tol:
                print(f"{where} line {i} {name}: differs by {diff:.6g} (tolerance {tol:.3g})")
                ok = False
    return ok


def data_lines(text, underline_index):
    out = []
    for l in text[underline_index + 1 :]:
        if not l.startswith(" ") or len(l) < 40 or not l[1:5].strip("-").isdigit():
            break
        out.append(l)
    return out


def listings_in(path):
    """The data lines of each listing in a transcript, in order."""
    text = open(path, encoding="latin-1", newline="").read().split("\r\n")
    found = []
    for k, l in enumerate(text):
        if l.startswith("    ----") and (k == 0 or text[k - 1].startswith("    D")):
            found.append(data_lines(text, k))
    return found


# --------------------------------------------------------------- the runs

MPCORB = open(os.path.join(HERE, "..", "..", "..", "run", "MPCORB.DAT")).read().splitlines()


def row(number):
    return next(l for l in MPCORB if l[166:174].strip() == f"({number})")


def mpc_listing(number, form, jd0, xjinc_h, npos, cyear, **kw):
    orbit, H, G = mpcorb_orbit(row(number))
    return Listing(form, orbit, jd0, xjinc_h, npos, cyear, H=H, G=G, **kw)


def file_listing(path, form, jd0, xjinc_h, npos, cyear, **kw):
    orbit, H, G, icomet = element_file_orbit(path)
    return Listing(form, orbit, jd0, xjinc_h, npos, cyear, H=H, G=G, icomet=icomet, **kw)


KESTLE = os.path.join(HERE, "..", "..", "kestle", "expected")

# What each listing run of tav_listing_test.cpp asks for, in the order of the
# listings in its console transcript; jd0 is the first listed time as typed.
RUNS = {
    "listing_run.txt": [
        # Ceres by number, SHORT, from 2023 Mar 1 0h ET, daily, CYEAR 2000.
        mpc_listing(1, "SHORT", julian_date(2023, 3, 1, 0.0), 24.0, 6, 2000.0),
        # Vesta by the repeated source, LONG, topocentric, 12-hourly, CYEAR 2023.
        mpc_listing(4, "LONG", julian_date(2023, 3, 1, 6.0), 12.0, 5, 2023.0, olat=40.0, olon=75.0),
        # kestle's comet (q form, e = 0.9994), MPC, backward two days at a
        # time from 2009 Jun 10.5 UT, before the epoch of 2009 Jun 18.
        file_listing(os.path.join(KESTLE, "comet.ele"), "MPC", julian_date(2009, 6, 10, 12.0), -48.0, 5,
                     2023.0),
        # A comet-form file without its epoch: SHORT, 2009 Jun 1 at 12 h (the
        # hour that the MPC day fraction left in ET).
        file_listing(os.path.join(HERE, "..", "fixtures", "no_epoch.ele"), "SHORT",
                     julian_date(2009, 6, 1, 12.0), 24.0, 4, 2023.0),
        # Eros by name, ASTRM, seen from Mars, 2019 Jul 20 at 5.5 h UT.
        mpc_listing(433, "ASTRM", julian_date(2019, 7, 20, 5.5), 24.0, 5, 2023.0, ncenter=4),
        # Mars from the Earth, major-planet listing, LONG, ten days apart; the
        # hour 5.5 stays from the ASTRM listing (UT there, ET here).
        Listing("LONG", 4, julian_date(2023, 1, 1, 5.5), 240.0, 4, 2023.0, law="Mars"),
        # Ceres again after the major planet: the H-G law, not the Mars law.
        mpc_listing(1, "SHORT", julian_date(2023, 1, 1, 5.5), 240.0, 2, 2023.0),
        # Jupiter from the Earth up to the end of the JPL file: the lines
        # that the file covers.
        Listing("SHORT", 5, julian_date(2040, 1, 1, 5.5), 24.0, 5, 2023.0, law="Jupiter"),
    ],
}


def osculating(eph, body, jd):
    """Heliocentric osculating elements of a body from the DE405 file: e, i,
    node, argument of perihelion (degrees, ecliptic J2000), a (AU), mean
    anomaly (degrees) and mean motion (degrees per day)."""
    p, v = eph.body(body, jd)
    s, sv = eph.body(11, jd)
    c, sn = math.cos(OBLIQ), math.sin(OBLIQ)
    ecl = lambda w: [w[0], c * w[1] + sn * w[2], -sn * w[1] + c * w[2]]
    r = ecl(sub(p, s))
    u = [x / GAUSSK for x in ecl(sub(v, sv))]
    cross = lambda a, b: [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]
    h = cross(r, u)
    rn = norm(r)
    ev = [x - y / rn for x, y in zip(cross(u, h), r)]
    e = norm(ev)
    inc = math.acos(h[2] / norm(h))
    node = math.atan2(h[0], -h[1]) % (2 * math.pi)
    nvec = [math.cos(node), math.sin(node), 0.0]
    peri = math.atan2(sum(a * b for a, b in zip(cross(nvec, ev), h)) / norm(h), sum(a * b for a, b in zip(nvec, ev)))
    a = 1.0 / (2.0 / rn - sum(x * x for x in u))
    nu = math.atan2(sum(a_ * b for a_, b in zip(cross(ev, r), h)) / norm(h), sum(a_ * b for a_, b in zip(ev, r)))
    E = 2 * math.atan(math.sqrt((1 - e) / (1 + e)) * math.tan(nu / 2))
    M = (E - e * math.sin(E)) % (2 * math.pi)
    n = GAUSSK * a ** -1.5
    return [e, inc * RADDEG, node * RADDEG, (peri % (2 * math.pi)) * RADDEG, a, M * RADDEG, n * RADDEG]


# The element files that the major-planet listing of Mars saves: body, the
# listed time of the state, the expected file.
ELEMENT_FILES = [
    (4, julian_date(2023, 1, 1, 5.5), "MARS_START.ELE"),
    (4, julian_date(2023, 1, 1, 5.5) + 3 * 10.0, "MARS_END.ELE"),
]


def check_element_file(eph, body, jd, name):
    lines = open(os.path.join(HERE, name), newline="").read().split("\r\n")
    v = [float(l[:30]) for l in lines[1:11]]
    e, inc, node, peri, a, M, n = osculating(eph, body, jd)
    wanted = [("M", v[2], M, 1e-7), ("peri", v[3], peri, 1e-7), ("node", v[4], node, 1e-7),
              ("incl", v[5], inc, 1e-9), ("e", v[6], e, 1e-10), ("n", v[7], n, 1e-11),
              ("a", v[8], a, 1e-10), ("epoch", v[9], jd, 1e-9)]
    ok = True
    for what, got, value, tol in wanted:
        if abs(got - value) > tol:
            print(f"{name} {what}: {got!r} against {value!r}")
            ok = False
    return ok


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    eph = De405(sys.argv[1])
    ok = True
    for name, wanted in RUNS.items():
        got = listings_in(os.path.join(HERE, name))
        if len(got) != len(wanted):
            print(name, ": listings found", len(got), "expected", len(wanted))
            ok = False
        for k, (L, lines) in enumerate(zip(wanted, got), start=1):
            if len(lines) != L.npos:
                print(name, "listing", k, ":", len(lines), "lines, expected", L.npos)
                ok = False
            ok &= check_listing(eph, L, lines, f"{name} listing {k}")
    for body, jd, name in ELEMENT_FILES:
        ok &= check_element_file(eph, body, jd, name)
    print("largest differences (RA, Dec in arcsec; others in units of the last digit):")
    for (form, name), v in sorted(worst.items()):
        print(f"  {form:6s} {name:6s} {v:.3f}")
    print("OK" if ok else "MISMATCH")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
