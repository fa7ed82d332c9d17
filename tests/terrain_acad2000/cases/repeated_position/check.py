# At the repeated plan position (5, 5), where the file's first record stands,
# srf keeps that record's z (9),
# SRFsrf2000 the lowest (3), although it is not the first record.
import os, sys
work = sys.argv[1]
def centre_z(name):
    zs = set()
    for l in open(os.path.join(work, name)):
        v = list(map(float, l.split()))
        for k in range(3):
            if v[3 * k] == 5 and v[3 * k + 1] == 5:
                zs.add(v[3 * k + 2])
    return zs
assert centre_z("srf.tin") == {9.0}, centre_z("srf.tin")
assert centre_z("arx.tin") == {3.0}, centre_z("arx.tin")
print("ok")
