#!/bin/sh
DoExitAsm ()
{ echo "An error occurred while assembling $1"; exit 1; }
DoExitLink ()
{ echo "An error occurred while linking $1"; exit 1; }
echo Linking /work/wt-26b/examples/host
OFS=$IFS
IFS="
"
/usr/bin/ld.bfd -b elf32-i386 -m elf_i386  --dynamic-linker=/lib/ld-linux.so.2     -L. -o /work/wt-26b/examples/host -T link7317.res -e _start
if [ $? != 0 ]; then DoExitLink /work/wt-26b/examples/host; fi
IFS=$OFS
