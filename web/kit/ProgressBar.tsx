import { clamp } from '../lib/clamp';

interface ProgressBarProps {
  /** The track's class: its size, shape and colours. */
  className?: string;
  /** 0..100; a value outside is drawn at the nearer end. */
  progress: number;
  /** The fill's colour, where the track's class does not give it. */
  fill?: string;
  testId?: string;
}

/**
 * A track with a fill as long as the progress. The fill is scaled, not sized: a change of progress
 * moves it on the compositor, without laying out the page at every frame of its transition.
 */
export function ProgressBar({ className, progress, fill, testId }: ProgressBarProps) {
  const value = clamp(progress, 0, 100);
  return (
    <div
      className={className ? `progress ${className}` : 'progress'}
      role="progressbar"
      aria-valuenow={value}
      aria-valuemin={0}
      aria-valuemax={100}
      data-testid={testId}
    >
      <div className="progress-fill" style={{ transform: `scaleX(${value / 100})`, background: fill }} />
    </div>
  );
}
