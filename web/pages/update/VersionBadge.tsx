export function VersionBadge({ version }: { version: string }) {
  return (
    <span className="vra-version-badge" data-testid="vra-version-badge" title={`当前版本 v${version}`}>
      v{version}
    </span>
  );
}
