#!/usr/bin/env bash
# Cycles of one LED instruction in the simulator; flash image and static RAM.
set -euo pipefail
"$BUILD_DIR/bench/firmware_dispatch_bench"
echo "firmware_image_bytes $(stat -c %s "$BUILD_DIR/firmware/robotFirmware.bin") B"
avr-size "$BUILD_DIR/firmware/robotFirmware.elf" | awk 'NR == 2 { print "firmware_ram_bytes", $2 + $3, "B" }'
