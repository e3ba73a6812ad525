import { Component, Fragment, type ReactNode } from 'react';
import { cutText } from '../lib/cutText';

interface FailureBoundaryProps {
  /** The sentence that says what could not be shown. */
  failureText: string;
  /** Controls that must stay at hand while the children cannot be shown (beside the retry). */
  actions?: ReactNode;
  children: ReactNode;
}

interface FailureBoundaryState {
  /** The message of the caught throw; null while the children render. */
  failure: string | null;
  /** Bumped by the retry button, so the children are mounted afresh. */
  mount: number;
}

/**
 * Catches a throw while its children render and shows a short failure panel in their place, with a
 * button that mounts them afresh. Everything outside the boundary keeps working.
 */
export class FailureBoundary extends Component<FailureBoundaryProps, FailureBoundaryState> {
  state: FailureBoundaryState = { failure: null, mount: 0 };

  static getDerivedStateFromError(error: unknown): Partial<FailureBoundaryState> {
    return { failure: error instanceof Error ? error.message : String(error) };
  }

  private retry = () => this.setState(({ mount }) => ({ failure: null, mount: mount + 1 }));

  render() {
    const { failure, mount } = this.state;
    if (failure === null) return <Fragment key={mount}>{this.props.children}</Fragment>;
    return (
      <div className="page-failure glass" role="alert">
        <div className="page-failure-title">{this.props.failureText}</div>
        <div className="page-failure-message dim mono">{cutText(failure)}</div>
        <div className="page-failure-actions">
          <button type="button" className="btn btn-primary btn-sm" onClick={this.retry}>
            重新加载
          </button>
          {this.props.actions}
        </div>
      </div>
    );
  }
}
