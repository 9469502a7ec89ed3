// Memory that runs out on demand: a test program that links AllocationFailure.cpp replaces the
// global operator new with one that fails after a given number of allocations.
#pragma once

enum class TAllocationFailure {
  Once,       // the one allocation fails, later ones succeed: every allocation point in turn
  FromThenOn  // that allocation and every later one fail until disarmed: memory truly gone
};

// From now on `allowed` allocations succeed, then allocation fails as `failure` says.
void AllocationFailureArm(int allowed, TAllocationFailure failure);
// Every allocation succeeds again.
void AllocationFailureDisarm();
// Allocations made since the program started.
long AllocationCount();
