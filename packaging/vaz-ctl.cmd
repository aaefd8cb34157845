@rem vaz-ctl for the PATH: starts the vaz-ctl.exe beside the program, whose DLLs stay off the PATH.
@"%~dp0..\vaz-ctl.exe" %*
