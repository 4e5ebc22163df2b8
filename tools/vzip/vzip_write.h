// vzip's writing verbs, over the engine's archive rewrite:
//
//   vzip a [OPTIONS] ARCHIVE PATH...   adds files and directory trees (files not yet in it)
//       -m store|shrink|implode|deflate|best   compression mode (default best)
//       -l LEVEL    deflate level 1..9 (default 5)
//       -L LENGTH   implode lazy-match length 4..28 (default 4)
//       -R COUNT    implode repetitions 4..960 (default 4)
//   vzip f ARCHIVE                     freshens members whose files are newer
//   vzip d ARCHIVE PATTERN...          deletes the members the patterns match
//
// Paths are host paths. Member names are the paths relative to the current directory (a tree
// given as "." is stored without a prefix); a path outside it keeps its full form without the
// drive. Exit codes as for the other verbs: 0 success, 2 failure (the archive is then as it was).
#pragma once

// Runs argv[1] when it is "a", "f" or "d" and returns the exit code; -1 for any other verb.
int RunVzipWriteVerb(int argc, char** argv);
