import { clamp } from '../lib/clamp';
import { FIGURE_UNAVAILABLE } from './LoadFailedLine';

interface ProgressBarProps {
  /** The track's class: its size, shape and colours. */
  className?: string;
  /** 0..100; a value outside is drawn at the nearer end. Undefined: not known, and drawn without a fill. */
  progress: number | undefined;
  /** The fill's colour, where the track's class does not give it. */
  fill?: string;
  testId?: string;
}

/**
 * A track with a fill as long as the progress. The fill is scaled, not sized: a change of progress
 * moves it on the compositor, without laying out the page at every frame of its transition.
 */
export function ProgressBar({ className, progress, fill, testId }: ProgressBarProps) {
  // A progress not known is no progress of 0: the track stays empty and names no value.
  const value = progress === undefined ? undefined : clamp(progress, 0, 100);
  return (
    <div
      className={className ? `progress ${className}` : 'progress'}
      role="progressbar"
      aria-valuenow={value}
      aria-valuetext={value === undefined ? FIGURE_UNAVAILABLE : undefined}
      aria-valuemin={0}
      aria-valuemax={100}
      data-testid={testId}
    >
      {value === undefined ? null : (
        <div className="progress-fill" style={{ transform: `scaleX(${value / 100})`, background: fill }} />
      )}
    </div>
  );
}
