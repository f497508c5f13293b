# Sourced by the build and test commands (from the repository's root): how many jobs
# the machine takes at once, one a core and at most one a GB of free memory, since
# the machines have no swap.
machine_jobs() {
  jobs=$(nproc)
  memory_gb=$(awk '/^MemAvailable:/ { print int($2 / 1048576) }' /proc/meminfo)
  if [ "$memory_gb" -lt "$jobs" ]; then
    jobs=$memory_gb
  fi
  if [ "$jobs" -lt 1 ]; then
    jobs=1
  fi
  echo "$jobs"
}
