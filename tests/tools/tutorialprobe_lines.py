"""Runs tutorialprobe for the checks of its scenes: one data folder and user, one scene a run."""
import os
import subprocess
from pathlib import Path

from socialprobe_lines import fail


class TutorialProbe:
    def __init__(self, bin_dir, data, scene, user="u1", timeout=300, **env):
        self.bin = Path(bin_dir)
        self.data = data
        self.scene = scene
        self.user = user
        self.timeout = timeout
        self.env = dict(os.environ, PLUMETTA_LOCALDBPASSWORD="check-password", **env)

    def run(self, script, *arguments, scene=None):
        command = [str(self.bin / "tutorialprobe"), "--data", str(self.data), "--user", self.user,
                   scene or self.scene, *arguments]
        return subprocess.run(command, input=script.encode(), capture_output=True, env=self.env,
                              timeout=self.timeout)

    def lines(self, script, *arguments):
        """The output of a run that must succeed."""
        result = self.run(script, *arguments)
        if result.returncode != 0:
            fail(f"exit {result.returncode}: {result.stderr.decode().strip()}\nscript:\n{script}")
        return result.stdout.decode().splitlines()
