interface ProgressBarProps {
  className?: string;
  /** 0..100 */
  progress: number;
  color?: string;
}

/** A track with a fill as wide as the progress; the track's class gives its shape. */
export function ProgressBar({ className, progress, color }: ProgressBarProps) {
  return (
    <div className={className} data-progress={progress}>
      <div style={{ width: `${progress}%`, background: color }} />
    </div>
  );
}
