#!/usr/bin/env python3
"""Writes the sample measurement files of examples/: realistic analyser screens with noise,
signals and markers on their peaks. Deterministic: the same files on every run.

    bench/reader/make_examples.py [output-directory]
"""
import math
import os
import random
import sys

POINTS = 1001


def gaussian_db(offset_hz, rbw_hz):
    """Level shape of a carrier seen through a resolution filter, in dB below its peak."""
    sigma = rbw_hz / 2.355
    return -4.343 * (offset_hz ** 2) / (2 * sigma ** 2)


def power_sum_db(*levels):
    return 10 * math.log10(sum(10 ** (level / 10) for level in levels))


def spectrum_traces(rng, start, stop, rbw, floor, carriers):
    """Clear-write, max-hold and average traces of carriers [(frequency, level)] over noise."""
    clear, hold, average = [], [], []
    for i in range(POINTS):
        f = start + (stop - start) * i / (POINTS - 1)
        signal = [level + max(gaussian_db(f - fc, rbw), -200) for fc, level in carriers]
        noise = lambda spread: floor + rng.gauss(0, spread)
        clear.append(power_sum_db(noise(1.8), *signal))
        hold.append(power_sum_db(floor + 4.5 + abs(rng.gauss(0, 1.2)), *signal) + abs(rng.gauss(0, 0.15)))
        average.append(power_sum_db(noise(0.35) - 2.5, *signal))
    return clear, hold, average


def peak_point(levels, lo, hi):
    return max(range(lo, hi), key=lambda i: levels[i])


def level_digits(unit):
    return 4 if unit == 'V' else 2


class Screen:
    def __init__(self, params):
        self.params = params
        self.traces = []   # (unit, levels)
        self.markers = []  # (number, params)


def xml_document(model, date, title, screens):
    year, month, day = date
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           f'<AnalyserData Model="{model}" Year="{year}" Month="{month}" Day="{day}">',
           f'  <Parameter Id="TITLE" Value="{title}"/>',
           f'  <Parameter Id="NBCTXT" Value="{len(screens)}"/>',
           f'  <Parameter Id="TP" Value="{POINTS}"/>']
    for nb, screen in enumerate(screens):
        out.append(f'  <Context Nb="{nb}">')
        out += [f'    <Parameter Id="{k}" Value="{v}"/>' for k, v in screen.params]
        for unit, levels in screen.traces:
            digits = level_digits(unit)
            out.append('    <Trace>')
            out.append(f'      <Table Unit="{unit}">')
            out += [f'        <Item Point="{p}" Lvl="{level:.{digits}f}"/>' for p, level in enumerate(levels)]
            out.append('      </Table>')
            out.append('    </Trace>')
        for number, params in screen.markers:
            out.append(f'    <Marker Nb="{number}">')
            out += [f'      <Parameter Id="{k}" Value="{v}"/>' for k, v in params]
            out.append('    </Marker>')
        out.append('  </Context>')
    out.append('</AnalyserData>')
    return '\n'.join(out) + '\n'


def csv_document(model, date, title, screens, x_of_point):
    year, month, day = date
    out = [f'MODEL,{model}', f'DAY {day:02d},{year},{month:02d}', f'TITLE,{title}',
           f'NBCTXT,{len(screens)}', f'TP,{POINTS}']
    for nb, screen in enumerate(screens):
        out.append(f'Context Nb,{nb}')
        out += [f'{k},{v}' for k, v in screen.params]
        for t, (unit, levels) in enumerate(screen.traces):
            out.append(f'Trace Nb,{t}')
            out.append(f'Point,Index,Frequency,{unit}')
            digits = level_digits(unit)
            out += [f'Point,{p},{x_of_point(p):.0f},{level:.{digits}f}' for p, level in enumerate(levels)]
        for number, params in screen.markers:
            out.append(f'Marker Nb,{number}')
            out += [f'{k},{v}' for k, v in params]
    return '\r\n'.join(out) + '\r\n'


def marker(trace_letter, point, x, y):
    return [('MKRON', 'ON'), ('MKRTRACE', trace_letter), ('MKRINDEX', point), ('MKRPOSX', x),
            ('MKRPOSY', f'{y:.2f}'), ('MKRPOSYGUI', f'{y:.1f}')]


def spectrum_params(cf, sp, rb, vb, rl, sw_us, extra=()):
    return [('CF', f'{cf:.0f}'), ('SP', f'{sp:.0f}'), ('FA', f'{cf - sp / 2:.0f}'), ('FB', f'{cf + sp / 2:.0f}'),
            ('FOON', 'OFF'), ('FO', '0'), ('SW', f'{sw_us:.0f}'), ('RB', f'{rb:.0f}'), ('VB', f'{vb:.0f}'),
            ('RL', f'{rl:g}'), ('ROON', 'OFF'), ('RO', '0'), ('ATDUALCH', '10'), ('OHMDUALCH', '50'),
            ('DGT_EXE', 'OFF'), ('AUNITS', 'dBm'), ('DD', '10'), ('VS', 'LOG'), ('HS', 'LIN')] + list(extra)


def swept_spectrum(rng):
    cf, sp, rbw = 2442e6, 40e6, 300e3
    start = cf - sp / 2
    carriers = [(cf, -14.0), (cf - 11e6, -63.0), (cf + 16.4e6, -71.5)]
    clear, hold, average = spectrum_traces(rng, start, cf + sp / 2, rbw, -88.0, carriers)
    screen = Screen(spectrum_params(cf, sp, rbw, rbw, 0, 20000, [
        ('MKRNBON', '3'), ('MKRDLT', 'OFF'), ('MKRFIX', 'OFF'), ('MKRSEL', '1')]))
    screen.traces = [('dBm', clear), ('dBm', hold), ('dBm', average)]
    x = lambda p: start + sp * p / (POINTS - 1)
    for number, (letter, levels, lo, hi) in enumerate([('A', clear, 480, 520), ('B', hold, 200, 240),
                                                        ('B', hold, 880, 930)], start=1):
        p = peak_point(levels, lo, hi)
        screen.markers.append((number, marker(letter, p, f'{x(p):.0f}', levels[p])))
    return screen, x


def wideband_log_screen(rng):
    """10 MHz to 3 GHz on a logarithmic X axis: a 900 MHz transmitter and its harmonics,
    with delta markers from the fundamental."""
    start, stop, rbw = 10e6, 3e9, 3e6
    carriers = [(900e6, -8.0), (1800e6, -52.0), (2700e6, -61.0)]
    clear, hold, _ = spectrum_traces(rng, start, stop, rbw, -78.0, carriers)
    cf, sp = (start + stop) / 2, stop - start
    screen = Screen(spectrum_params(cf, sp, rbw, 1e6, 10, 50000) + [
        ('MKRNBON', '3'), ('MKRDLT', 'ON'), ('MKRFIX', 'ON'), ('MKRSEL', '2')])
    screen.params = [(k, 'LOG' if k == 'HS' else v) for k, v in screen.params]
    screen.traces = [('dBm', clear), ('dBm', hold)]
    x = lambda p: start + (stop - start) * p / (POINTS - 1)
    ref = peak_point(clear, 290, 312)
    screen.markers.append((1, marker('A', ref, f'{x(ref):.0f}', clear[ref])))
    for number, (lo, hi) in enumerate([(595, 610), (896, 910)], start=2):
        p = peak_point(clear, lo, hi)
        screen.markers.append((number, marker('A', p, f'{x(p) - x(ref):.0f}', clear[p] - clear[ref])))
    return screen


def zero_span_burst(rng):
    """A TDMA burst at 900 MHz seen in zero span over 20 ms."""
    sweep_s = 0.02
    levels = []
    for i in range(POINTS):
        t = sweep_s * i / (POINTS - 1)
        on = (t % 0.004615) < 0.000577  # one timeslot of each 4.615 ms frame
        base = -10.5 + rng.gauss(0, 0.12) if on else -82.0 + rng.gauss(0, 1.6)
        levels.append(base)
    params = spectrum_params(900e6, 0, 1e6, 1e6, 0, sweep_s * 1e6, [
        ('MKRNBON', '1'), ('MKRDLT', 'OFF'), ('MKRFIX', 'OFF'), ('MKRSEL', '1')])
    screen = Screen(params)
    screen.traces = [('dBm', levels)]
    p = peak_point(levels, 0, 40)
    # Zero-span marker positions are given in microseconds, like the sweep time.
    screen.markers.append((1, marker('A', p, f'{sweep_s * 1e6 * p / (POINTS - 1):g}', levels[p])))
    return screen


def iq_time_screen(rng):
    """I and Q of a QPSK signal at 1 Msymbol/s over 100 us, raised-cosine shaped."""
    symbols = [(rng.choice((-1, 1)), rng.choice((-1, 1))) for _ in range(140)]
    stop_us, amplitude = 100.0, 0.071

    def shaped(t_us, component):
        total = 0.0
        for k, symbol in enumerate(symbols):
            u = t_us - (k - 20)
            if abs(u) > 8:
                continue
            sinc = 1.0 if u == 0 else math.sin(math.pi * u) / (math.pi * u)
            denom = 1 - (2 * 0.35 * u) ** 2
            rc = math.pi / 4 if abs(denom) < 1e-9 else math.cos(math.pi * 0.35 * u) / denom
            total += symbol[component] * sinc * rc
        return amplitude * total

    i_trace, q_trace = [], []
    for p in range(POINTS):
        t = stop_us * p / (POINTS - 1)
        i_trace.append(shaped(t, 0) + rng.gauss(0, 0.0015))
        q_trace.append(shaped(t, 1) + rng.gauss(0, 0.0015))
    params = [('CF', '1950000000'), ('SP', '0'), ('FA', '1945000000'), ('FB', '1955000000'),
              ('FOON', 'OFF'), ('FO', '0'), ('SW', '100'), ('RB', '3000000'), ('VB', '3000000'),
              ('RL', '0'), ('ROON', 'OFF'), ('RO', '0'), ('ATDUALCH', '10'), ('OHMDUALCH', '50'),
              ('DGT_EXE', 'ON'), ('DGT_MEASFUNCTION', 'IQ-Time'), ('DGT_HORIZPOSITION', '0'),
              ('DGT_STOPTIME', f'{stop_us:g}'), ('DGT_HORIZSCALE', '10'), ('DGT_CAPTTIME', f'{stop_us:g}'),
              ('DGT_CAPTBW', '10000000'), ('DGT_VERTSCALE_IQ', '0.05'), ('DGT_VERTPOSITION_IQ', '0'),
              ('AUNITS', 'dBm'), ('DD', '10'), ('VS', 'LIN'), ('HS', 'LIN'),
              ('MKRNBON', '2'), ('MKRDLT', 'OFF'), ('MKRFIX', 'OFF'), ('MKRSEL', '1')]
    screen = Screen(params)
    screen.traces = [('V', i_trace), ('V', q_trace)]
    for number, (letter, levels) in enumerate([('A', i_trace), ('B', q_trace)], start=1):
        p = peak_point(levels, 100, 400)
        t_us = stop_us * p / (POINTS - 1)
        screen.markers.append((number, [('MKRON', 'ON'), ('MKRTRACE', letter), ('MKRINDEX', p),
                                        ('MKRPOSX', f'{t_us:g}'), ('MKRPOSY', f'{levels[p]:.4f}'),
                                        ('MKRPOSYGUI', f'{levels[p]:.3f}')]))
    return screen


def write(path, text):
    with open(path, 'w', encoding='utf-8', newline='') as f:
        f.write(text)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..', 'examples')
    rng = random.Random(20090703)
    spectrum, x_of_point = swept_spectrum(rng)
    date = (2009, 7, 3)
    title = 'WLAN channel 7 emission'
    write(os.path.join(out, 'spectrum_three_traces.xml'), xml_document('TQ5620', date, title, [spectrum]))
    write(os.path.join(out, 'spectrum_three_traces.csv'),
          csv_document('TQ5620', date, title, [spectrum], x_of_point))
    write(os.path.join(out, 'two_screens_harmonics_and_burst.xml'),
          xml_document('TQ5630', (2009, 11, 24), 'GSM900 handset harmonics and burst',
                       [wideband_log_screen(rng), zero_span_burst(rng)]))
    write(os.path.join(out, 'digital_iq_time.xml'),
          xml_document('TQ5610', (2010, 2, 9), 'QPSK 1 Msps baseband', [iq_time_screen(rng)]))


if __name__ == '__main__':
    main()
