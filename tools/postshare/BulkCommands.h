#pragma once

// `postshare bulk`: the bulk save of the signed-in user's own post pictures, against an in-process
// local server seeded from a file, driven by a script on stdin.

namespace PostShare {

// The words after `bulk` on the command line; returns the process's exit code (0 done, 1 the app
// or the engine failed, 2 a bad argument or a malformed line).
int RunBulk(int argc, char** argv);

}  // namespace PostShare
