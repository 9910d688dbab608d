-- How a cabinet is wired. A device without a port is disabled. The rig replaces this file for each of its cabinets.

-- Only a drive cabinet opens STR2 and ICCARDV, and only a terminal 3MTS and MGCARD, so these share their ports.
DevicePorts = { STR2 = 0, ["3MTS"] = 0, MGCARD = 1, ICCARDV = 1, JVIO = 2, ICCARD = 3 }

PortPaths = { [0] = "/dev/ttyS0", [1] = "/dev/ttyS1", [2] = "/dev/ttyS2", [3] = "/dev/ttyS3" }
