# SPDX-License-Identifier: MIT
"""The environment the stage's S3 clients run in: fixed keys and region, no instance
metadata, no pager, and no CA bundle (plain HTTP to loopback; a bundle from the outer
environment only stops rclone). Configuration and credential files are the caller's, or none.
"""
import os


def aws_env(config=os.devnull, credentials=os.devnull):
    env = dict(os.environ)
    env.pop("AWS_CA_BUNDLE", None)
    env.update(
        AWS_ACCESS_KEY_ID="md5b64",
        AWS_SECRET_ACCESS_KEY="md5b64-secret",
        AWS_DEFAULT_REGION="us-east-1",
        AWS_CONFIG_FILE=config,
        AWS_SHARED_CREDENTIALS_FILE=credentials,
        AWS_EC2_METADATA_DISABLED="true",
        AWS_PAGER="",
    )
    return env
