#!/bin/sh
# Builds the answer readers' tests with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-asan and runs them: the hostile-answer corpus, the record readers, the
# backend client and the history's view model (its search across new loads). Any
# sanitizer report fails the run.
set -eu
cd "$(dirname "$0")/.."
TESTS="tst_records_fuzz tst_answer_records tst_api_client tst_transactions_model tst_transaction_view_model"
BUILD_DIR=build-asan BUILD_TARGETS="$TESTS" ./scripts/build.sh -DKORVALENT_SANITIZE=ON
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
for t in $TESTS; do
  echo "== $t"
  ./build-asan/tests/"$t"
done
