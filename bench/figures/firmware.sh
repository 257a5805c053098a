#!/usr/bin/env bash
# Cycles of one LED instruction in the simulator; flash image and static RAM.
set -euo pipefail
"$BUILD_DIR/bench/firmware_dispatch_bench"
# Read apart from the echo, so that a missing image stops the script instead
# of printing a figure without its value.
image_bytes=$(stat -c %s "$BUILD_DIR/firmware/robotFirmware.bin")
echo "firmware_image_bytes $image_bytes B"
avr-size "$BUILD_DIR/firmware/robotFirmware.elf" | awk 'NR == 2 { print "firmware_ram_bytes", $2 + $3, "B" }'
