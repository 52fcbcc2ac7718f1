#!/bin/sh
# Runs the JNI host test with its own empty data folder.
# Arguments: JAVA LIBRARY_DIR JAR VARIANT
set -eu
java=$1 libdir=$2 jar=$3 variant=$4
data=$(mktemp -d "${TMPDIR:-/tmp}/skybolt-jni-XXXXXX")
trap 'rm -rf "$data"' EXIT
SKYBOLT_DATA_DIR=$data "$java" -Djava.library.path="$libdir" -cp "$jar" HostTest "$variant"
