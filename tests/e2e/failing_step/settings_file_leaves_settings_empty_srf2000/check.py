# The same checks of the saved drawing as the srf case's.
import os, runpy
runpy.run_path(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                            "settings_file_leaves_settings_empty", "check.py"), run_name="__main__")
