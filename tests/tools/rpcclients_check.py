#!/usr/bin/env python3
"""End-to-end check of build/bin/rpcclients against the schemas: one line per unary RPC, the
services in the client core's getter order, the RPCs of each in the order its service declares
them. Usage: rpcclients_check.py TOOL_DIR PROTO_DIR"""
import pathlib
import re
import subprocess
import sys

GETTERS = """AchievementService ActivityNotifyService AuthService AvatarService ChallengeService ChatService
CommentService DevelopService FanclubService GiftBoxService HashTagService MasterService MeetUpService
NewsService PostService PresentService ProfileService ReportService SandboxService ShopService
SocialService SystemService TopService TradeService UploadService UserService UserItemService""".split()

RPC = re.compile(r"rpc\s+(\w+)\s*\(\s*(stream\s+)?[\w.]+\s*\)\s*returns\s*\(\s*(stream\s+)?[\w.]+\s*\)")


def unary_rpcs(proto_dir):
    found = {}
    for path in sorted(pathlib.Path(proto_dir).glob("*.proto")):
        text = re.sub(r"//[^\n]*", "", path.read_text())
        for service in re.finditer(r"service\s+(\w+)\s*\{(.*?)\n\}", text, re.S):
            found[service.group(1)] = [m.group(1) for m in RPC.finditer(service.group(2))
                                       if not m.group(2) and not m.group(3)]
    return found


def main():
    tool = pathlib.Path(sys.argv[1]) / "rpcclients"
    schemas = unary_rpcs(sys.argv[2])
    out = subprocess.run([str(tool)], check=True, capture_output=True, text=True).stdout
    lines = out.splitlines()
    want = [f"{g}\t{g}RpcClient.{rpc}\t/pb.{g}/{rpc}" for g in GETTERS for rpc in schemas[g]]
    problems = []
    if len(lines) != 132:
        problems.append(f"{len(lines)} lines, expected 132")
    if lines != want:
        for i, (got, expected) in enumerate(zip(lines, want)):
            if got != expected:
                problems.append(f"line {i + 1}: got {got!r}, expected {expected!r}")
                break
    if "ReportService\tReportServiceRpcClient.report\t/pb.ReportService/report" not in lines:
        problems.append("the report line is missing")
    if len({line.split("\t")[0] for line in lines}) != 27:
        problems.append("not 27 services")
    for args in (["--bogus"], ["extra"]):
        run = subprocess.run([str(tool), *args], capture_output=True, text=True)
        if run.returncode != 2 or len(run.stderr.splitlines()) != 1 or run.stdout:
            problems.append(f"{args}: exit {run.returncode}, stderr {run.stderr!r}")
    run = subprocess.run([str(tool), "--help"], capture_output=True, text=True)
    if run.returncode != 0 or not run.stdout.startswith("usage:"):
        problems.append("--help")
    for p in problems:
        print("FAIL:", p, file=sys.stderr)
    if problems:
        sys.exit(1)
    print("rpcclients: all checks passed")


if __name__ == "__main__":
    main()
