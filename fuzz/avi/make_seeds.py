#!/usr/bin/env python3
"""Writes the seeds of the AVI fuzz target into seeds/: each AVI file of
tests/data/avi followed by the control bytes that the target reads from the
end of its input (step count, then per step the operation and a 16-bit frame
number), choosing frames out of order, seeks back and format reads late in
the stream."""

import os

HERE = os.path.dirname(os.path.abspath(__file__))
AVI = os.path.join(HERE, '..', '..', 'tests', 'data', 'avi')
SEEDS = os.path.join(HERE, 'seeds')

READ_FORMAT, GET_FRAME, OPEN_24_TOP_DOWN, OPEN_OWN_DEPTH, CLOSE_DECODER = range(5)

PLANS = {
    'forward': [(READ_FORMAT, 1), (GET_FRAME, 1), (GET_FRAME, 2), (GET_FRAME, 3)],
    'backward': [(GET_FRAME, 3), (READ_FORMAT, 3), (GET_FRAME, 1), (READ_FORMAT, 1),
                 (GET_FRAME, 2)],
    'depths': [(OPEN_24_TOP_DOWN, 2), (GET_FRAME, 1), (CLOSE_DECODER, 0),
               (OPEN_OWN_DEPTH, 3), (READ_FORMAT, 2), (GET_FRAME, 2)],
}


def control(plan):
    # Read from the end backwards: the step count, then each step.
    out = [len(plan) - 1]
    for op, frame in plan:
        out += [op, frame >> 8, frame & 0xff]
    return bytes(reversed(out))


if __name__ == '__main__':
    os.makedirs(SEEDS, exist_ok=True)
    for name in sorted(os.listdir(AVI)):
        with open(os.path.join(AVI, name), 'rb') as f:
            avi = f.read()
        for plan_name, plan in PLANS.items():
            seed = os.path.splitext(name)[0] + '-' + plan_name
            with open(os.path.join(SEEDS, seed), 'wb') as f:
                f.write(avi + control(plan))
