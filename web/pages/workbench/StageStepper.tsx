// The six workflow stages as a bar: done, active and locked steps; earlier steps can be chosen.
import { Fragment } from 'react';
import { Icons } from '../../kit/Icons';
import { WORKFLOW_STAGES } from '../../state/workflow';

interface StageStepperProps {
  current: number;
  cycle: number;
  maxReached: number;
  onSelect: (index: number) => void;
}

export function StageStepper({ current, cycle, maxReached, onSelect }: StageStepperProps) {
  return (
    <div className="stage-stepper" data-testid="stage-stepper">
      <span className="stepper-cycle" title="当前迭代轮次">
        第 {cycle} 轮
      </span>
      {WORKFLOW_STAGES.map((stage, index) => {
        const done = index < current;
        const active = index === current;
        const locked = index > maxReached;
        const state = [done && 'done', active && 'active', locked && 'locked'].filter(Boolean).join(' ');
        return (
          <Fragment key={stage.key}>
            {index > 0 && <span className={index - 1 < current ? 'stepper-line done' : 'stepper-line'} />}
            <button
              type="button"
              className={state ? `stepper-step ${state}` : 'stepper-step'}
              disabled={locked}
              title={stage.desc}
              aria-current={active ? 'step' : undefined}
              onClick={() => !locked && !active && onSelect(index)}
            >
              <span className="stepper-dot">{done ? <Icons.Check size={14} /> : index + 1}</span>
              <span className="stepper-label">{stage.label}</span>
              {stage.gate && (
                <span className="stepper-lock" title="人工审核门">
                  <Icons.Lock size={11} />
                </span>
              )}
            </button>
          </Fragment>
        );
      })}
    </div>
  );
}
