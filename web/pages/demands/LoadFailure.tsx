// A load that failed, said as such (never as an empty list), with a way to load again.
export function LoadFailure({
  text,
  onRetry,
  busy = false,
}: {
  text: string;
  onRetry: () => void;
  busy?: boolean;
}) {
  return (
    <div className="row gap-s" role="alert" style={{ color: 'var(--danger)', fontSize: 13 }}>
      <span>{text}</span>
      <button type="button" className="btn btn-sm" onClick={onRetry} disabled={busy}>
        重新加载
      </button>
    </div>
  );
}
